/*
 * Makes and copies objects by class id through a table of maker/copier pairs in a static factory,
 * whose constructor registers the base object. CreateObject charges script work, makes or copies
 * the object, charges any storage a copy brought beyond the object's own bytes, and names the
 * result. The overload with a parent first checks the budget for the expected bytes, then the
 * parent's own room check on the made object, and only then attaches it and gives it the parent's
 * world. CheckObjectRoomFor sizes a subtree for the same budget check.
 */
#include "core/registry/ObjectFactory.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/MemoryBudget.h"
#include "core/script/ScriptInterpreter.h"
#include "core/SaidOnce.h"

namespace tge {
namespace {

// The base object as the factory makes it: reaches the protected copy
// constructor, and copies any object of class id 0 without a downcast.
class BaseObject : public Object {
 public:
  BaseObject() = default;
  explicit BaseObject(const Object& source) : Object(source) {}
};

std::unique_ptr<Object> MakeBaseObject() { return std::make_unique<BaseObject>(); }

std::unique_ptr<Object> CopyBaseObject(const Object& source) {
  std::unique_ptr<Object> copy = std::make_unique<BaseObject>(source);
  copy->CopyFrom(source);
  return copy;
}

// The charged bytes of root's subtree, root included, added up only until
// they pass room.
void AddSubtreeUpTo(const Object& root, std::size_t room, std::size_t& bytes) {
  bytes += root.GetChargedBytes();
  // Descent stops once the sum passes room. With room 100, a root of 60 and a first child of 50,
  // the sum reaches 110 and the remaining children are skipped; the total may overshoot room but
  // already fails the check.
  for (int i = 0; i < root.GetChildCount() && bytes <= room; ++i) AddSubtreeUpTo(*root.GetChild(i), room, bytes);
}

// The engine class, and any id without a class name, is refused both as a registration and as
// something to make.
bool IsMadeHere(int classId) { return GetClassName(classId) != nullptr && classId != kClassEngine; }

}  // namespace

ObjectFactory::ObjectFactory() { RegisterType(kClassObject, sizeof(BaseObject), MakeBaseObject, CopyBaseObject); }

bool ObjectFactory::RegisterType(int classId, std::size_t bytes, Maker maker, Copier copier) {
  if (!IsMadeHere(classId) || maker == nullptr || copier == nullptr) return false;
  // Registering a class id again replaces its maker, copier and byte count.
  entries_[static_cast<std::size_t>(classId)] = {maker, copier, bytes};
  return true;
}

ClassStatus ObjectFactory::GetClassStatus(int classId) const {
  if (!IsMadeHere(classId)) return ClassStatus::kNoType;
  return entries_[static_cast<std::size_t>(classId)].maker ? ClassStatus::kBuilt : ClassStatus::kNotBuilt;
}

std::unique_ptr<Object> ObjectFactory::Make(int classId, const Object* source) const {
  // With a source, its own class id overrides the one passed, so the copier that runs matches the
  // source.
  if (source != nullptr) classId = source->GetClassId();
  if (GetClassStatus(classId) != ClassStatus::kBuilt) return nullptr;
  const Entry& entry = entries_[static_cast<std::size_t>(classId)];
  if (source != nullptr) return entry.copier(*source);
  std::unique_ptr<Object> object = entry.maker();
  // A made object is charged the byte count its registration gave; a copy is not given one here.
  if (object) object->SetOwnBytes(entry.bytes);
  return object;
}

std::size_t ObjectFactory::GetMadeBytes(int classId, const Object* source) const {
  if (source != nullptr) return source->GetChargedBytes();
  if (GetClassStatus(classId) != ClassStatus::kBuilt) return 0;
  return entries_[static_cast<std::size_t>(classId)].bytes;
}

ObjectFactory& GetObjectFactory() {
  static ObjectFactory factory;
  return factory;
}

// A copy also copies the storage its source is charged for (a Data's
// values, a list's items, a Text's text): charged by the bytes the budget
// grew beyond the object's own, whatever the type holds.
std::unique_ptr<Object> CreateObject(int classId, const Object* source, const char* name) {
  ChargeScriptWork(kWorkPerObjectMade);
  const std::size_t before = GetMemoryBudget().Used();
  std::unique_ptr<Object> object = GetObjectFactory().Make(classId, source);
  if (object && source != nullptr) {
    // The min calls keep both subtractions from wrapping below zero. With Used() at 1000 before
    // and 1300 after, and an object charged 200 of its own, grown is 300 and 100 bytes count as
    // moved.
    const std::size_t grown = GetMemoryBudget().Used() - std::min(before, GetMemoryBudget().Used());
    ChargeBytesMoved(grown - std::min(grown, object->Object::GetChargedBytes()));
  }
  if (object && name != nullptr) object->SetName(name);
  return object;
}

bool CheckObjectRoom(std::size_t bytes, std::string_view operation, const Object& parent) {
  if (GetMemoryBudget().Fits(bytes)) return true;
  SayOnce("Objects: " + std::string(operation) + " under \"" + parent.GetTreePath() + "\" refused: " + BudgetPassed() +
          "\n");
  return false;
}

bool CheckObjectRoomFor(const Object& subtree, std::string_view operation, const Object& parent) {
  const MemoryBudget& budget = GetMemoryBudget();
  std::size_t bytes = 0;
  // The room is what remains below the limit, or 0 when the budget is already at or past it.
  AddSubtreeUpTo(subtree, budget.Used() < budget.Limit() ? budget.Limit() - budget.Used() : 0, bytes);
  return CheckObjectRoom(bytes, operation, parent);
}

Object* CreateObject(int classId, const Object* source, Object& parent, const char* name) {
  // The budget is checked with the expected bytes before anything is made, so a refusal here makes
  // nothing. If the parent's later check refuses, the unique_ptr destroys the new object.
  if (!CheckObjectRoom(GetObjectFactory().GetMadeBytes(classId, source), "CreateObject", parent)) return nullptr;
  std::unique_ptr<Object> object = CreateObject(classId, source, name);
  if (!object || !parent.CheckRoomFor(*object, "CreateObject")) return nullptr;
  Object* attached = parent.AddChild(std::move(object));
  attached->SetWorld(parent.GetWorld());
  return attached;
}

}  // namespace tge
