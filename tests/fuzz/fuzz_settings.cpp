// Fuzzes the system settings file as the engine reads it: the disk holds no
// settings, so Engine::LoadSystemSettings reads the input through the file
// system. Then the settings, whether the file was accepted or refused part
// way, are written through Engine::Serialize as the engine saves them, read
// in again and written once more: the two writings must be equal.
#include <cstdint>
#include <vector>

#include "core/files/SerializeStream.h"
#include "engine/Engine.h"
#include "tests/fuzz/FuzzFiles.h"

namespace {

using namespace tge;

Engine& TheEngine() {
  static Engine* engine = [] {
    CreateEngine();
    GetEngine()->GetServices().SetDataPath("/nonexistent-tge-fuzz/");
    return GetEngine();
  }();
  return *engine;
}

// The settings as the engine saves them, in a buffer room enough for them.
std::vector<std::uint8_t> Write(Engine& engine, std::size_t room) {
  std::vector<std::uint8_t> bytes(room);
  SerializeStream out;
  out.OpenMemoryBuffer(bytes.size(), "wb", bytes.data());
  std::int32_t version = kSystemSettingsVersion;
  out.Serialize(version);
  out.SetVersion(version);
  if (!engine.Serialize(out) || out.Failed()) __builtin_trap();
  bytes.resize(static_cast<std::size_t>(out.Tell()));
  return bytes;
}

void Read(Engine& engine, std::vector<std::uint8_t> bytes) {
  SerializeStream in;
  in.OpenMemoryBuffer(bytes.size(), "rb", bytes.data());
  std::int32_t version = 0;
  in.Serialize(version);
  in.SetVersion(version);
  if (!engine.Serialize(in) || in.Failed()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = TheEngine();
  fuzz::BytesFileSystem file({data, data + size});
  FileSystem* previous = GetFileSystem();
  SetFileSystem(&file);
  engine.LoadSystemSettings();
  SetFileSystem(previous);
  // What is written holds at most what was read, the fixed fields and the
  // names of the built-in skin.
  const std::size_t room = 2 * size + 65536;
  const std::vector<std::uint8_t> first = Write(engine, room);
  Read(engine, first);
  if (Write(engine, room) != first) __builtin_trap();
  return 0;
}
