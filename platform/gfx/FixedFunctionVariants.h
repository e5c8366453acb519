// The fixed-function programs a device has made, one per FixedFunctionKey,
// each made at the first draw that needs it and kept until the device goes.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/gfx/FixedFunctionProgram.h"

namespace tge::gfx {

class FixedFunctionVariants {
 public:
  // The program for a draw with the device's states; null with error set
  // when it does not build.
  FixedFunctionProgram* For(const DeviceBase& device, const DrawContext& context, std::string& error);

 private:
  std::unordered_map<FixedFunctionKey, std::unique_ptr<FixedFunctionProgram>, FixedFunctionKeyHash> programs_;
  // The last answer, which holds while neither the states nor the draw's context changed.
  FixedFunctionProgram* last_ = nullptr;
  std::uint64_t lastVersion_ = 0;
  DrawContext lastContext_;
};

}  // namespace tge::gfx
