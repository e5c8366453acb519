// A text that takes a new stamp at every change, so that what was made from
// it (a script record's compiled steps) is known to still fit it by
// comparing two numbers rather than the texts, at every run. A copy keeps
// the stamp: it holds the same text. It reads as the std::string it holds;
// it changes only through assignment, += and Edit, each of which stamps it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tge {

class StampedText {
 public:
  StampedText() = default;
  StampedText(std::string text) : text_(std::move(text)), stamp_(NextStamp()) {}  // NOLINT(google-explicit-constructor)
  StampedText(const char* text) : StampedText(std::string(text)) {}               // NOLINT(google-explicit-constructor)

  StampedText& operator=(std::string text) {
    Edit() = std::move(text);
    return *this;
  }
  StampedText& operator=(const char* text) { return *this = std::string(text); }
  StampedText& operator+=(std::string_view more) {
    Edit() += more;
    return *this;
  }

  operator const std::string&() const { return text_; }  // NOLINT(google-explicit-constructor)
  const std::string& str() const { return text_; }
  // The text to change in place (a file read into it).
  std::string& Edit() {
    stamp_ = NextStamp();
    return text_;
  }
  // 0 for a text never given; otherwise unique to this text's last change.
  std::uint64_t Stamp() const { return stamp_; }

  bool empty() const { return text_.empty(); }
  std::size_t size() const { return text_.size(); }

  friend bool operator==(const StampedText& text, std::string_view other) { return text.text_ == other; }
  friend std::ostream& operator<<(std::ostream& out, const StampedText& text) { return out << text.text_; }

 private:
  static std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  std::string text_;
  std::uint64_t stamp_ = 0;
};

}  // namespace tge
