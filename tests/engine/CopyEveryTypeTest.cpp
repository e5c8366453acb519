// A copy of an object of every built type saves the same record as its
// source. Each type's own settings (and its base types') are first set to
// values other than their defaults through its registered setters, so a
// member a copy leaves out shows as a difference in the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/ClassIds.h"
#include "core/registry/CommandDoc.h"
#include "core/registry/CommandRegistry.h"
#include "core/registry/ObjectFactory.h"
#include "core/math/Color.h"
#include "core/math/Vector.h"
#include "engine/BuiltTypes.h"
#include "tests/engine/EngineTestFixture.h"
#include "tests/support/ObjectRecordBytes.h"
#include "tests/support/Send.h"

namespace tge::test {
namespace {

// Each type's base type, from the registry's reference text.
std::map<int, int> BaseTypes() {
  std::map<int, int> bases;
  for (const TypeDoc* type : BuildCommandRegistry().TypeDocs()) bases[type->classId] = type->baseClassId;
  return bases;
}

// Sends setter a value of its type other than the usual defaults; a type no
// setting here carries is left alone.
int SendSetting(Object& object, const CommandRecord& setter) {
  const auto id = static_cast<std::uint32_t>(setter.id);
  switch (setter.argumentTypes[0]) {
    case kValueInt:
    case kValueDword:
      return Send(object, id, std::uint32_t{2});
    case kValueFloat:
      return Send(object, id, 0.75f);
    case kValueBool:
      return Send(object, id, std::int32_t{1});
    case kValueVector3:
      return Send(object, id, Vector3{0.5f, 0.25f, 0.125f});
    case kValueColor:
      return Send(object, id, Color{0.5f, 0.25f, 0.125f, 0.75f});
    case kValueString:
      return Send(object, id, "copied");
    default:
      return 0;
  }
}

// What a copy starts without by design: the keyboard focus stays with the
// source window.
bool CopyLeavesOut(const CommandRecord& setter) { return setter.name == "SetWindowFocus"; }

// Sets every one-value setter the type and its base types register (the
// base block of every object aside).
void SetEverySetting(Object& object, const std::map<int, int>& bases) {
  const CommandRegistry& registry = BuildCommandRegistry();
  for (int classId = object.GetClassId(); classId > kClassObject;) {
    for (int id = classId * kCommandsPerClass; id < (classId + 1) * kCommandsPerClass; ++id) {
      const CommandRecord* record = registry.FindCommand(id);
      if (record == nullptr || record->owner != classId || (record->flags & kCommandSetter) == 0) continue;
      if (record->argumentTypes.size() == 1 && !CopyLeavesOut(*record)) SendSetting(object, *record);
    }
    const auto base = bases.find(classId);
    classId = base == bases.end() ? kClassObject : base->second;
  }
}

using CopyEveryTypeTest = EngineTest;

TEST_F(CopyEveryTypeTest, ACopySavesTheRecordOfItsSource) {
  const std::map<int, int> bases = BaseTypes();
  for (const BuiltType& type : GetBuiltTypes()) {
    SCOPED_TRACE(GetClassName(type.classId));
    const std::unique_ptr<Object> source = GetObjectFactory().Make(type.classId, nullptr);
    SetEverySetting(*source, bases);
    const std::unique_ptr<Object> copy = GetObjectFactory().Make(type.classId, source.get());
    ASSERT_NE(copy, nullptr);
    const std::vector<std::uint8_t> copied = SaveRecord(*copy), original = SaveRecord(*source);
    EXPECT_EQ(copied.size(), original.size());
    const auto [at, _] = std::mismatch(copied.begin(), copied.end(), original.begin(), original.end());
    EXPECT_EQ(at, copied.end()) << "the records differ from byte " << (at - copied.begin());
  }
}

}  // namespace
}  // namespace tge::test
