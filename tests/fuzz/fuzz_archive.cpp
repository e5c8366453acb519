// Fuzzes the archive loader: the input is served as the archive file through
// a file system over memory, then every entry the loader accepted is looked
// up, opened and read to its end and a little past it.
#include <cstdint>
#include <vector>

#include "core/files/PackFileSystem.h"
#include "tests/fuzz/FuzzFiles.h"

namespace {

void ReadEntry(tge::PackFileSystem& pack, const char* name) {
  const tge::FileHandle file = pack.Open(name, "rb");
  if (file == tge::kNoFile) __builtin_trap();  // every accepted entry must open
  const std::int64_t size = pack.GetSize(file);
  if (size != pack.GetEntrySize(name)) __builtin_trap();
  std::uint8_t chunk[256];
  std::int64_t total = 0;
  while (total <= size && pack.Read(chunk, 1, sizeof chunk, file) > 0) total += sizeof chunk;
  pack.Seek(file, -1, tge::kSeekEnd);
  pack.Eof(file);
  pack.Tell(file);
  pack.Close(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tge::fuzz::BytesFileSystem bytes({data, data + size});
  std::unique_ptr<tge::PackFileSystem> pack = tge::OpenPackFile("fuzz.csa", &bytes);
  if (!pack) return 0;
  for (std::size_t i = 0; i < pack->GetEntryCount(); ++i) ReadEntry(*pack, pack->GetEntry(i).name);
  return 0;
}
