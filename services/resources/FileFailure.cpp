/*
 * Keeps the last error text of a failed load, or an empty text for a quiet failure, and sets it
 * again on repeat.
 */
#include "services/resources/FileFailure.h"

#include "services/ErrorMessage.h"

namespace tge {

int FileFailure::Keep() {
  text_ = GetErrorMessage();
  return 0;
}

int FileFailure::KeepQuiet() {
  text_.emplace();
  return 0;
}

int FileFailure::Repeat() const {
  if (text_ && !text_->empty()) FormatErrorMessage("%s", text_->c_str());
  return 0;
}

}  // namespace tge
