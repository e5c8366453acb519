/*
 * Flattens argument value types into leaf component types. A type whose only component is itself
 * is a leaf: it is appended and sets its pointer, string or tree-path flags. Any other type
 * recurses into its components.
 */
#include "core/registry/ArgumentComponents.h"

#include "core/registry/ValueType.h"

namespace tge {
namespace {

void AddComponents(ArgumentComponents& components, std::int32_t type, int depth) {
  const ValueType* valueType = FindValueType(type);
  // An unknown type adds no component.
  if (valueType == nullptr) return;
  if (valueType->components.size() == 1 && valueType->components[0] == type) {
    components.hasPointer = components.hasPointer || type == kValuePointer;
    components.hasString = components.hasString || type == kValueString;
    components.hasTreePath = components.hasTreePath || type == kValueTreePath;
    components.hasObjectData = components.hasObjectData || components.hasPointer || components.hasString ||
                               components.hasTreePath;
    if (components.types.size() < ArgumentComponents::kMax) {
      components.types.push_back(type);
    } else {
      components.cut = true;
    }
    return;
  }
  for (std::int32_t component : valueType->components) {
    // At depth 2 a compound type's components are not visited, so nesting deeper than that adds
    // nothing.
    if (depth < 2) AddComponents(components, component, depth + 1);
  }
}

}  // namespace

ArgumentComponents FlattenArguments(std::span<const std::int32_t> argumentTypes) {
  ArgumentComponents components;
  for (std::int32_t type : argumentTypes) AddComponents(components, type, 0);
  // Frees capacity past the count, because the result is kept for each command.
  components.types.shrink_to_fit();
  return components;
}

}  // namespace tge
