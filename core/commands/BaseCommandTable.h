// Short names a long command table may use (the Engine's does), so that it
// reads as the registration list; and the base block's reference text.
#pragma once
#include "core/registry/CommandTable.h"

namespace tge::table_terms {

using Kind = CommandKind;
inline constexpr int S = kCommandSetter;
inline constexpr int G = kCommandGetter;
inline constexpr int Plain = kCommandPlain;
inline constexpr int Own = kCommandTypeOwn;
inline constexpr int ObjectBlock = kCommandObjectBlock;
inline constexpr std::int32_t kBool = kValueBool;
inline constexpr std::int32_t kFloat = kValueFloat;
inline constexpr std::int32_t kDword = kValueDword;
inline constexpr std::int32_t kVec3 = kValueVector3;
inline constexpr std::int32_t kQuat = kValueQuaternion;
inline constexpr std::int32_t kText = kValueString128;
inline constexpr std::int32_t kPath = kValueTreePath;
inline constexpr std::int32_t kPtr = kValuePointer;

}  // namespace tge::table_terms

namespace tge {

class CommandRegistry;

// Hands the base block's reference text (BaseCommandDocs.cpp) to the registry.
void DescribeBaseCommands(CommandRegistry& registry);

}  // namespace tge
