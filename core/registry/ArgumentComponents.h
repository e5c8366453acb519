// A command's arguments as a script writes them: each argument's value type
// flattened into components (a Vector3 is three Floats, a Plane a Vector3's
// three and one more; String, String128 and TreePath stay one each). They
// depend on the command alone, so the registry flattens every command once,
// when it is registered (CommandRecord::components), and every statement
// sending it reads them there.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tge {

struct ArgumentComponents {
  // Eight arguments of sixteen floats (Matrix4) at most.
  static constexpr std::size_t kMax = 128;

  std::vector<std::int32_t> types;  // kMax at most
  bool cut = false;                 // the arguments have more than kMax components; the rest are never written
  bool hasPointer = false;
  bool hasString = false;
  bool hasObjectData = false;  // a String, TreePath or Pointer
  bool hasTreePath = false;

  std::size_t Count() const { return types.size(); }
};

// The components of arguments of these value types.
ArgumentComponents FlattenArguments(std::span<const std::int32_t> argumentTypes);

}  // namespace tge
