// The one budget of bytes that what scripts make and grow is charged
// against: objects made or copied, texts, Data values, Timer keys and
// recordings. Each owner of such storage holds a MemoryCharge, reports to it
// what its storage has grown or shrunk to, and gives it back when it goes.
// Growth a script asks for (an append, a new entry, a copy) is refused
// whole when it would pass the budget; what a file brings or a copy already
// checked is charged without a refusal, so the budget also counts it.
#pragma once
#include <cstddef>
#include <string>

namespace tge {

// 512 MiB: a level of 100,000 objects with their texts and tables stays far
// below it.
inline constexpr std::size_t kMemoryBudgetBytes = std::size_t{512} << 20;

class MemoryBudget {
 public:
  // True when bytes more fit beside what is charged now.
  bool Fits(std::size_t bytes) const { return used_ <= limit_ && bytes <= limit_ - used_; }
  void Take(std::size_t bytes) {
    used_ += bytes;
    peak_ = used_ > peak_ ? used_ : peak_;
  }
  void Give(std::size_t bytes) { used_ -= bytes < used_ ? bytes : used_; }
  std::size_t Used() const { return used_; }
  // The most charged at once since the last ResetPeak: what a measure of
  // the resident set's peak is set against, since what a command charges
  // may be given back before it returns.
  std::size_t Peak() const { return peak_; }
  void ResetPeak() { peak_ = used_; }
  std::size_t Limit() const { return limit_; }
  // Sets the budget and returns the one before; tests lower it to meet it
  // quickly.
  std::size_t SetLimit(std::size_t limit);

 private:
  std::size_t used_ = 0;
  std::size_t peak_ = 0;
  std::size_t limit_ = kMemoryBudgetBytes;
};

// The program's budget.
MemoryBudget& GetMemoryBudget();
// Why a growth past the budget is refused, for the line that says so.
std::string BudgetPassed();

// The bytes one owner's storage holds against the budget. A copy holds the
// same bytes again (the copy was checked before it was made); destruction
// gives them back.
class MemoryCharge {
 public:
  MemoryCharge() = default;
  MemoryCharge(const MemoryCharge& other) : bytes_(other.bytes_) { GetMemoryBudget().Take(bytes_); }
  MemoryCharge& operator=(const MemoryCharge& other) {
    Set(other.bytes_);
    return *this;
  }
  ~MemoryCharge() { GetMemoryBudget().Give(bytes_); }

  std::size_t Bytes() const { return bytes_; }
  // The bytes with part of them replaced by replacement (a name renamed, an
  // entry gone), never below none.
  std::size_t Replaced(std::size_t part, std::size_t replacement) const {
    return bytes_ - (part < bytes_ ? part : bytes_) + replacement;
  }
  // Grows or shrinks the charge to bytes; false, and nothing charged, when
  // the growth would pass the budget. A shrink always succeeds.
  bool TrySet(std::size_t bytes);
  // The same, never refused.
  void Set(std::size_t bytes);

 private:
  std::size_t bytes_ = 0;
};

}  // namespace tge
