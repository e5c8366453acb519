// The values a GL program's uniforms were last given, so that a value set
// again unchanged costs a comparison and no GL call. One cache belongs to
// one program: uniforms keep their values per program.
#pragma once
#include <epoxy/gl.h>

#include <cstddef>
#include <span>
#include <vector>

namespace tge::gfx {

class UniformCache {
 public:
  // Location -1 (a uniform the program does not use) is left alone.
  void Ints(GLint location, std::span<const GLint> values);
  // Vectors of 1 to 4 components, values.size() / components of them.
  void Floats(GLint location, int components, std::span<const float> values);
  void Matrices(GLint location, std::span<const float> values);

 private:
  // Records the bytes as the location's value; false when it had them already.
  bool Changed(GLint location, const void* bytes, std::size_t size);

  std::vector<std::vector<std::byte>> values_;
};

}  // namespace tge::gfx
