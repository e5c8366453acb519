// Makes every scriptable object from a class id (a fresh object) or from an
// existing object (a copy of the same type). Each object type adds itself to
// the factory from its registration function, which the engine constructor
// calls in a fixed order; a class id whose type is not built gives null, and
// GetClassStatus tells that case apart from an id that names no type.
#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/registry/ClassIds.h"
#include "core/object/Object.h"

namespace tge {

enum class ClassStatus {
  kNoType,    // no type has the id (or it is the engine's own, never made here)
  kNotBuilt,  // a type has the id but has not added itself to the factory
  kBuilt,
};

class ObjectFactory {
 public:
  using Maker = std::unique_ptr<Object> (*)();
  using Copier = std::unique_ptr<Object> (*)(const Object& source);

  // Knows the base object from the start.
  ObjectFactory();

  // T has a default constructor and a protected copy constructor with the
  // factory as friend: a copy is whole only after CopyFrom with its source
  // (Object::CopyFrom resets the flags and the start mark), so the factory
  // alone copies objects. Two lines in each type say it:
  //    protected:
  //     friend class ObjectFactory;
  //     T(const T&) = default;
  template <class T>
  void RegisterType(int classId) {
    static_assert(!std::is_copy_constructible_v<T>,
                  "an object type's copy constructor is protected, with 'friend class ObjectFactory;': "
                  "only the factory copies objects, and follows each copy with CopyFrom");
    RegisterType(classId, sizeof(T), [] { return std::unique_ptr<Object>(new T()); },
                 [](const Object& source) {
                   std::unique_ptr<Object> copy(new T(static_cast<const T&>(source)));
                   copy->CopyFrom(source);
                   return copy;
                 });
  }
  // False for an id that names no type. bytes is what one object of the
  // type takes, charged to the memory budget for each one made.
  bool RegisterType(int classId, std::size_t bytes, Maker maker, Copier copier);

  ClassStatus GetClassStatus(int classId) const;
  // A fresh object, or with a source a copy of the source's type (the class
  // id is then ignored); null when the type is not built.
  std::unique_ptr<Object> Make(int classId, const Object* source) const;
  // What Make(classId, source) would charge to the memory budget: the
  // source's charged bytes, or a fresh object's own; 0 for a type not built.
  std::size_t GetMadeBytes(int classId, const Object* source) const;

 private:
  struct Entry {
    Maker maker = nullptr;
    Copier copier = nullptr;
    std::size_t bytes = 0;
  };
  std::array<Entry, kClassIdCount> entries_{};
};

// The program's factory, created on first use.
ObjectFactory& GetObjectFactory();

// What makes objects while a game runs (CreateObject, Copy, spawns, pool
// fills, the parts a type makes for itself) is charged each object's bytes
// and refused past the memory budget (core/MemoryBudget.h), which bounds
// how many objects scripts make: said once in one line, and the game goes
// on. Objects a file brings are charged and never refused (the file's size
// bounds them), so several levels of 100,000 objects load.
// True when objects of bytes in all may be made; else a refusal naming the
// operation and the parent is said on standard error (once a line).
bool CheckObjectRoom(std::size_t bytes, std::string_view operation, const Object& parent);
// The same for a copy of subtree, whose charged bytes are added up only as
// far as the room left.
bool CheckObjectRoomFor(const Object& subtree, std::string_view operation, const Object& parent);

// A detached object, named when name is given; null when the type is not
// built. Every object made, copied or read from a file passes here, and is
// charged to the script work under way (kWorkPerObjectMade); a copy also
// the bytes of all it holds, as the memory budget grew by them.
std::unique_ptr<Object> CreateObject(int classId, const Object* source, const char* name);
// The same made the last child of parent, sharing its World and Space;
// null (and the parent untouched) when the type is not built, the parent
// stands at the tree's last level or the memory budget has no room (both
// said on standard error).
Object* CreateObject(int classId, const Object* source, Object& parent, const char* name);

}  // namespace tge
