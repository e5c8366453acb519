// Never part of a build that must succeed: suite.public_object_copy
// compiles it and passes only when the factory refuses the type whose copy
// constructor anyone may call, and takes the one that keeps it protected.
#include "core/registry/ObjectFactory.h"

namespace tge {
namespace {

class CopiedAnywhere : public Object {
 public:
  CopiedAnywhere() : Object(kClassSaveGame) {}
  CopiedAnywhere(const CopiedAnywhere&) = default;
};

class CopiedByTheFactory : public Object {
 public:
  CopiedByTheFactory() : Object(kClassSaveGame) {}

 protected:
  // Named in full: in an unnamed namespace the bare name would declare a
  // class of its own there.
  friend class tge::ObjectFactory;
  CopiedByTheFactory(const CopiedByTheFactory&) = default;
};

[[maybe_unused]] void Register(ObjectFactory& factory) {
  factory.RegisterType<CopiedByTheFactory>(kClassSaveGame);
  factory.RegisterType<CopiedAnywhere>(kClassSaveGame);
}

}  // namespace
}  // namespace tge
