// A text that takes a new stamp at every change, so that what was made from
// it (a script record's compiled steps) is known to still fit it by
// comparing two numbers rather than the texts, at every run. A copy keeps
// the stamp: it holds the same text. It reads as the std::string it holds;
// it changes only through assignment, += and Edit, each of which stamps it.
//
// Its characters may be held by others too (copies, and the compiled steps
// every record of one text shares), so that a level of like objects keeps
// one copy of its script text: a change first takes a copy of its own.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace tge {

class StampedText {
 public:
  StampedText() = default;
  StampedText(std::string text)  // NOLINT(google-explicit-constructor)
      : text_(std::make_shared<std::string>(std::move(text))), stamp_(NextStamp()) {}
  StampedText(const char* text) : StampedText(std::string(text)) {}  // NOLINT(google-explicit-constructor)

  StampedText& operator=(std::string text) {
    text_ = std::make_shared<std::string>(std::move(text));
    stamp_ = NextStamp();
    return *this;
  }
  StampedText& operator=(const char* text) { return *this = std::string(text); }
  StampedText& operator+=(std::string_view more) {
    Edit() += more;
    return *this;
  }

  operator const std::string&() const { return str(); }  // NOLINT(google-explicit-constructor)
  const std::string& str() const { return text_ ? *text_ : Empty(); }
  // The text to change in place (a file read into it).
  std::string& Edit() {
    stamp_ = NextStamp();
    if (!text_ || text_.use_count() > 1) text_ = std::make_shared<std::string>(str());
    return *text_;
  }
  // 0 for a text never given; otherwise unique to this text's last change.
  std::uint64_t Stamp() const { return stamp_; }

  // The characters as held, for a holder that never changes them; null for
  // an empty text never given.
  const std::shared_ptr<std::string>& Held() const { return text_; }
  // Holds same, which holds the same characters, in place of its own copy;
  // what it reads and its stamp stay as they are.
  void HoldSame(const std::shared_ptr<std::string>& same) const {
    if (same != text_ && same != nullptr && *same == str()) text_ = same;
  }
  // Takes held's characters as its text, stamped anew, shared with the
  // others that hold them (a file's records of one text); null is the
  // empty text never given.
  void Share(std::shared_ptr<std::string> held) {
    text_ = std::move(held);
    stamp_ = NextStamp();
  }

  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const StampedText& text, std::string_view other) { return text.str() == other; }
  friend std::ostream& operator<<(std::ostream& out, const StampedText& text) { return out << text.str(); }

 private:
  static std::uint64_t NextStamp() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }

  // Shared read-only, and changed only by Edit once no other holds it.
  mutable std::shared_ptr<std::string> text_;
  std::uint64_t stamp_ = 0;
};

}  // namespace tge
