// Standard error goes into a file of its own while one lives: benchmarks
// whose scripts say their bound at every firing keep the timing output
// readable, and can read back what was said.
#pragma once
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <string>

namespace tge {

class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(STDERR_FILENO)), file_(::tmpfile()) {
    if (file_ != nullptr) ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~QuietStandardError() {
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    if (file_ != nullptr) ::fclose(file_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

  // What was said so far.
  std::string Said() const {
    std::string said;
    if (file_ == nullptr) return said;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(::fileno(file_), buffer, sizeof buffer, at);
      if (got <= 0) break;
      said.append(buffer, static_cast<std::size_t>(got));
      at += got;
    }
    return said;
  }

 private:
  int saved_;
  FILE* file_;
};

}  // namespace tge
