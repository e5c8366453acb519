// What an OpenAL source plays from, as it goes: buffers it owns, deleted with
// it, and data it shares with other voices, held until it is deleted.
#pragma once
#include <memory>
#include <vector>

namespace tge::audio {

struct SourceData {
  std::vector<unsigned> ownBuffers;
  std::shared_ptr<const void> shared;
};

}  // namespace tge::audio
