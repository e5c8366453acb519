// The object file the engine's writer makes of a scene, in memory, for the
// benchmarks that read it back.
#pragma once
#include <cstdint>
#include <vector>

#include "core/files/SerializeStream.h"
#include "engine/Engine.h"

namespace tge {

// The file of scene's children, in at most room bytes.
inline std::vector<std::uint8_t> SaveToMemory(Engine& engine, Object& scene, std::size_t room) {
  std::vector<std::uint8_t> bytes(room);
  SerializeStream out;
  out.OpenMemoryBuffer(bytes.size(), "wb", bytes.data());
  engine.SaveObjectFile(scene, "", false, true, &out);
  bytes.resize(static_cast<std::size_t>(out.Tell()));
  out.Close();
  return bytes;
}

}  // namespace tge
