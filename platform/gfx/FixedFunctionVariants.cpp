/*
 * Returns the program for a draw, answering from the last lookup while the state version and
 * context match, else finding it by key or building and storing it.
 */
#include "platform/gfx/FixedFunctionVariants.h"

namespace tge::gfx {

FixedFunctionProgram* FixedFunctionVariants::For(const DeviceBase& device, const DrawContext& context,
                                                 std::string& error) {
  if (last_ != nullptr && device.StateVersion() == lastVersion_ && context == lastContext_) return last_;
  const FixedFunctionKey key = KeyOf(device.States(), context);
  auto found = programs_.find(key);
  if (found == programs_.end()) {
    auto program = std::make_unique<FixedFunctionProgram>(key);
    // A failed build is not stored and leaves the last answer unchanged, so the next draw with
    // this key tries again.
    if (!program->Build(error)) return nullptr;
    found = programs_.emplace(key, std::move(program)).first;
  }
  last_ = found->second.get();
  lastVersion_ = device.StateVersion();
  lastContext_ = context;
  return last_;
}

}  // namespace tge::gfx
