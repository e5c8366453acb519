#include "core/registry/TypeChain.h"

#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"

namespace tge {
namespace {

constexpr int kNoBase = -1;

// The type classId is built on, as described; kNoBase when none is.
int BaseClassOf(const CommandRegistry& registry, int classId) {
  for (const TypeDoc* type : registry.TypeDocs()) {
    if (type->classId == classId) return type->baseClassId;
  }
  return kNoBase;
}

}  // namespace

bool ClassTakesCommand(int classId, int commandId) {
  const int block = commandId / kCommandsPerClass;
  if (block == 0 || block == classId || FindCommand(commandId) == nullptr) return true;
  const CommandRegistry& registry = BuildCommandRegistry();
  // Each step climbs one type; more steps than blocks would be a loop.
  constexpr int kBlocks = kCommandIdCount / kCommandsPerClass;
  for (int step = 0; step < kBlocks && classId > 0; ++step) {
    classId = BaseClassOf(registry, classId);
    if (classId == block) return true;
  }
  return false;
}

}  // namespace tge
