/*
 * Keeps a byte copy of each uniform location's last value and calls glUniform* only when the new
 * bytes differ in size or content. Each setter asks Changed first, which stores the new bytes
 * before the GL call. The program the cache belongs to must therefore be current when a setter
 * runs.
 */
#include "platform/gfx/UniformCache.h"

#include <cstring>

namespace tge::gfx {

bool UniformCache::Changed(GLint location, const void* bytes, std::size_t size) {
  if (location < 0) return false;
  // The table grows to the highest location seen. New slots are empty, so a first set with any
  // values counts as changed.
  if (std::size_t(location) >= values_.size()) values_.resize(std::size_t(location) + 1);
  std::vector<std::byte>& last = values_[std::size_t(location)];
  if (last.size() == size && std::memcmp(last.data(), bytes, size) == 0) return false;
  const auto* first = static_cast<const std::byte*>(bytes);
  last.assign(first, first + size);
  return true;
}

void UniformCache::Ints(GLint location, std::span<const GLint> values) {
  if (!Changed(location, values.data(), values.size_bytes())) return;
  glUniform1iv(location, GLsizei(values.size()), values.data());
}

void UniformCache::Floats(GLint location, int components, std::span<const float> values) {
  if (!Changed(location, values.data(), values.size_bytes())) return;
  // count is in whole vectors: 12 floats with 3 components are 4 vec3s.
  const auto count = GLsizei(values.size() / std::size_t(components));
  switch (components) {
    case 1: glUniform1fv(location, count, values.data()); break;
    case 2: glUniform2fv(location, count, values.data()); break;
    case 3: glUniform3fv(location, count, values.data()); break;
    default: glUniform4fv(location, count, values.data()); break;
  }
}

void UniformCache::Matrices(GLint location, std::span<const float> values) {
  if (!Changed(location, values.data(), values.size_bytes())) return;
  glUniformMatrix4fv(location, GLsizei(values.size() / 16), GL_FALSE, values.data());
}

}  // namespace tge::gfx
