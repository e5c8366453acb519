// The object tree: attaching, detaching and the depth-first searches every
// script path and collector walks.
#include <algorithm>

#include "core/object/ChildIndex.h"
#include "core/object/Object.h"
#include "core/SaidOnce.h"
#include "core/script/ScriptInterpreter.h"

namespace tge {
namespace {

bool Contains(std::span<const int> classIds, int classId) {
  return std::find(classIds.begin(), classIds.end(), classId) != classIds.end();
}

// Depth-first in pre-order: each child is tested before its own subtree, so a match deep under an
// earlier sibling wins over one in a later sibling. The root itself is never tested.
template <class Match>
Object* FindDescendant(const Object& root, const Match& match) {
  // Each visited object charges its child count, so a full walk charges the number of descendants
  // it passes.
  ChargeScriptWork(root.GetChildCount());
  for (int i = 0; i < root.GetChildCount(); ++i) {
    Object* child = root.GetChild(i);
    if (match(*child)) return child;
    if (Object* found = FindDescendant(*child, match)) return found;
  }
  return nullptr;
}

// Like FindDescendant, the root is not tested. A child of stopClassId is still collected if it
// matches, but its subtree is not walked.
template <class Match>
void Collect(const Object& root, std::vector<Object*>& out, const Match& match, int stopClassId) {
  ChargeScriptWork(root.GetChildCount());
  for (int i = 0; i < root.GetChildCount(); ++i) {
    Object* child = root.GetChild(i);
    // Skipping here also skips the whole subtree of an object being deleted.
    if (child->HasFlag(kFlagDeleting)) continue;
    if (match(*child)) out.push_back(child);
    if (child->GetClassId() != stopClassId) Collect(*child, out, match, stopClassId);
  }
}

// The levels of root's subtree, root included, counted only until they pass
// limit: the walk goes no deeper than the room it is asked about.
int SubtreeLevels(const Object& root, int limit) {
  // Trace with limit 2 and a chain a>b>c>d: c is called with limit 0 and returns 1 without looking
  // at d. b gets 2, which exceeds 1, and returns. a gets 3. So a result above limit means "too
  // deep", not the exact depth.
  int levels = 1;
  for (int i = 0; i < root.GetChildCount() && levels <= limit; ++i) {
    levels = std::max(levels, 1 + SubtreeLevels(*root.GetChild(i), limit - 1));
  }
  return levels;
}

}  // namespace

// A root counts itself, so it stands at level 1.
int Object::GetTreeLevel() const {
  int level = 0;
  for (const Object* at = this; at != nullptr; at = at->parent_) ++level;
  return level;
}

bool Object::HasRoomFor(const Object& subtree) const {
  // A parent at level L leaves kMaxTreeDepth - L levels, so a subtree of exactly that many ends at
  // level kMaxTreeDepth and is allowed.
  const int room = kMaxTreeDepth - GetTreeLevel();
  return SubtreeLevels(subtree, room) <= room;
}

bool Object::CheckRoomFor(const Object& subtree, std::string_view operation) const {
  if (HasRoomFor(subtree)) return true;
  SayOnce("Object tree: " + std::string(operation) + " of \"" + subtree.GetName() + "\" under \"" + name_ +
          "\" refused: it would stand deeper than the " + std::to_string(kMaxTreeDepth) +
          " levels a tree holds (\"" + name_ + "\" is at level " + std::to_string(GetTreeLevel()) + ")\n");
  return false;
}

Object* Object::AddChild(std::unique_ptr<Object>&& child) {
  // Refuses a null child, one already attached, an ancestor of this (which would make a cycle), or
  // one too deep. On refusal the unique_ptr was never moved from, so the caller still owns the
  // child.
  if (!child || child->parent_ != nullptr || child->IsSelfOrAncestorOf(*this) || !HasRoomFor(*child)) {
    return nullptr;
  }
  child->parent_ = this;
  child->space_ = space_;
  // The order number is what DetachChild passes to Take to find the child again.
  child->siblingOrder_ = children_.NextOrder();
  Object* added = child.get();
  children_.Append(std::move(child), added->siblingOrder_);
  // Once the index exists, each add updates it. Before that, it is built all at once when the
  // count first passes kChildrenIndexedFrom.
  if (childIndex_) {
    childIndex_->names.Add(added->name_, added);
    ChargeScriptWork(kWorkPerChildIndexed);
  } else if (children_.Count() > kChildrenIndexedFrom) {
    IndexChildren();
  }
  return added;
}

void Object::IndexChildren() {
  childIndex_ = std::make_unique<ChildIndex>();
  children_.ForEach([this](Object& each) { childIndex_->names.Add(each.name_, &each); });
  ChargeScriptWork(kWorkPerChildIndexed * static_cast<long long>(children_.Count()));
}

void Object::ReserveChildren(std::size_t count) {
  children_.Reserve(count);
  // Building the index ahead of a large batch lets the following adds go into an index already
  // reserved for them.
  if (count <= kChildrenIndexedFrom) return;
  if (!childIndex_) IndexChildren();
  childIndex_->names.Reserve(count);
}

bool Object::AddChild(Object& child) {
  // The same checks run before detaching, so a refused move leaves the child under its old parent.
  // Moving a child to its own parent re-appends it last with a new order.
  if (child.parent_ == nullptr || child.IsSelfOrAncestorOf(*this) || !HasRoomFor(child)) return false;
  return AddChild(child.parent_->DetachChild(child)) != nullptr;
}

// The index goes once the parent holds fewer than half the children it
// was built for, so a parent about the threshold does not build it again
// and again.
std::unique_ptr<Object> Object::DetachChild(Object& child) {
  if (child.parent_ != this) return nullptr;
  std::unique_ptr<Object> detached = children_.Take(child, child.siblingOrder_);
  if (!detached) return nullptr;
  // The index entry is removed while the child's name and parent still match what it was keyed by.
  if (childIndex_) ChargeChildrenMoved(childIndex_->names.Remove(child.name_, &child));
  detached->parent_ = nullptr;
  // Example: if kChildrenIndexedFrom were 32, the index would be built at the 33rd child and
  // dropped only once fewer than 16 remain.
  if (children_.Count() < kChildrenIndexedFrom / 2) childIndex_.reset();
  return detached;
}

std::vector<std::unique_ptr<Object>> Object::DetachChildren() {
  // The index goes first, since every child it points at is about to leave.
  childIndex_.reset();
  std::vector<std::unique_ptr<Object>> detached = children_.TakeAll();
  for (const std::unique_ptr<Object>& child : detached) child->parent_ = nullptr;
  return detached;
}

bool Object::IsSelfOrAncestorOf(const Object& object) const {
  // True when object is this too, which is what keeps AddChild from attaching an object to itself.
  for (const Object* at = &object; at != nullptr; at = at->parent_) {
    if (at == this) return true;
  }
  return false;
}

Object* Object::FindDirectChild(std::string_view name, const Object* except) const {
  if (name.empty()) return nullptr;
  // Only the first two children of the name are examined: if the first is except, the second is
  // returned.
  if (childIndex_) {
    const std::vector<Object*>* named = childIndex_->names.Find(name);
    if (named == nullptr) return nullptr;
    if (named->front() != except) return named->front();
    return named->size() > 1 ? (*named)[1] : nullptr;
  }
  // Siblings named in a series differ mostly in their last character, which
  // is compared first.
  const char last = name.back();
  return children_.FindFirst([&](const Object& child) {
    // The empty check comes first because back() on an empty name is undefined.
    return !child.name_.empty() && child.name_.back() == last && &child != except && child.name_ == name;
  });
}

void Object::TakeName(std::string name) {
  // A named child must be re-keyed in its parent's index; without that, FindDirectChild would
  // still find it under its old name.
  ChildIndex* siblings = parent_ != nullptr ? parent_->childIndex_.get() : nullptr;
  if (siblings == nullptr) {
    name_ = std::move(name);
    return;
  }
  std::size_t moved = siblings->names.Remove(name_, this);
  name_ = std::move(name);
  moved += siblings->names.Add(name_, this);
  ChargeChildrenMoved(moved);
}

Object* Object::FindChildByName(const std::string& name, int classId) const {
  return FindDescendant(*this, [&](const Object& object) {
    // A classId of -1 matches any class.
    return object.name_ == name && (classId == -1 || object.classId_ == classId);
  });
}

Object* Object::FindChildByClass(int classId) const {
  return FindDescendant(*this, [classId](const Object& object) { return object.classId_ == classId; });
}

void Object::CollectDescendants(std::vector<Object*>& out, int classId, int stopClassId) const {
  // With classId -1, every descendant not being deleted is collected.
  Collect(*this, out, [classId](const Object& object) { return classId == -1 || object.classId_ == classId; },
          stopClassId);
}

void Object::CollectDescendantsByClass(std::vector<Object*>& out, std::span<const int> classIds,
                                       int stopClassId) const {
  Collect(*this, out, [classIds](const Object& object) { return Contains(classIds, object.classId_); },
          stopClassId);
}

std::string Object::GetTreePath() const {
  std::string path;
  // The root adds no segment, so a root's path is empty and root>a>b gives "/a/b".
  for (const Object* at = this; at != nullptr && at->parent_ != nullptr; at = at->parent_) {
    path.insert(0, "/" + at->name_);
  }
  return path;
}

}  // namespace tge
