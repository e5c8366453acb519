#include "core/registry/ObjectFactory.h"

#include <string>
#include <utility>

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

std::size_t maxLiveObjects = kMaxLiveObjects;

// The objects of root's subtree, root included, counted only until they
// pass limit.
std::size_t CountSubtreeUpTo(const Object& root, std::size_t limit) {
  std::size_t count = 1;
  for (int i = 0; i < root.GetChildCount() && count <= limit; ++i) {
    count += CountSubtreeUpTo(*root.GetChild(i), limit - count);
  }
  return count;
}

bool IsMadeHere(int classId) { return GetClassName(classId) != nullptr && classId != kClassEngine; }

}  // namespace

ObjectFactory::ObjectFactory() { RegisterType(kClassObject, MakeBaseObject, CopyBaseObject); }

bool ObjectFactory::RegisterType(int classId, Maker maker, Copier copier) {
  if (!IsMadeHere(classId) || maker == nullptr || copier == nullptr) return false;
  entries_[static_cast<std::size_t>(classId)] = {maker, copier};
  return true;
}

ClassStatus ObjectFactory::GetClassStatus(int classId) const {
  if (!IsMadeHere(classId)) return ClassStatus::kNoType;
  return entries_[static_cast<std::size_t>(classId)].maker ? ClassStatus::kBuilt : ClassStatus::kNotBuilt;
}

std::unique_ptr<Object> ObjectFactory::Make(int classId, const Object* source) const {
  if (source != nullptr) classId = source->GetClassId();
  if (GetClassStatus(classId) != ClassStatus::kBuilt) return nullptr;
  const Entry& entry = entries_[static_cast<std::size_t>(classId)];
  return source ? entry.copier(*source) : entry.maker();
}

ObjectFactory& GetObjectFactory() {
  static ObjectFactory factory;
  return factory;
}

std::unique_ptr<Object> CreateObject(int classId, const Object* source, const char* name) {
  std::unique_ptr<Object> object = GetObjectFactory().Make(classId, source);
  if (object && name != nullptr) object->SetName(name);
  return object;
}

std::size_t SetMaxLiveObjects(std::size_t most) { return std::exchange(maxLiveObjects, most); }

bool CheckObjectRoom(std::size_t count, std::string_view operation, const Object& parent) {
  const auto live = static_cast<std::size_t>(Object::GetLiveObjectCount());
  if (live <= maxLiveObjects && count <= maxLiveObjects - live) return true;
  SayOnce("Objects: " + std::string(operation) + " under \"" + parent.GetTreePath() + "\" refused: " +
          std::to_string(maxLiveObjects) + " objects is the most that live at once\n");
  return false;
}

bool CheckObjectRoomFor(const Object& subtree, std::string_view operation, const Object& parent) {
  const auto live = static_cast<std::size_t>(Object::GetLiveObjectCount());
  const std::size_t room = live < maxLiveObjects ? maxLiveObjects - live : 0;
  return CheckObjectRoom(CountSubtreeUpTo(subtree, room), operation, parent);
}

Object* CreateObject(int classId, const Object* source, Object& parent, const char* name) {
  if (!CheckObjectRoom(1, "CreateObject", parent)) return nullptr;
  std::unique_ptr<Object> object = CreateObject(classId, source, name);
  if (!object || !parent.CheckRoomFor(*object, "CreateObject")) return nullptr;
  Object* attached = parent.AddChild(std::move(object));
  attached->SetWorld(parent.GetWorld());
  return attached;
}

}  // namespace tge
