// A load that failed through its file (it cannot be opened, or its reader
// refuses it), kept so that the next load answers the same at once instead
// of reading the file again: draws load what they show at every frame. A
// failure that can pass by itself (no render device yet) is never kept.
#pragma once
#include <optional>
#include <string>

namespace tge {

class FileFailure {
 public:
  // Keeps the last-error text the failure has just set and gives 0.
  int Keep();
  // Keeps a failure that set no text and gives 0.
  int KeepQuiet();
  bool IsKept() const { return text_.has_value(); }
  // 0, with the kept text set again as the last error (when there was one).
  int Repeat() const;
  // The next load reads the file again.
  void Forget() { text_.reset(); }

 private:
  // Empty for a quiet failure.
  std::optional<std::string> text_;
};

}  // namespace tge
