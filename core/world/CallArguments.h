// The argument bytes a scheduled call keeps. A block of up to kInlineBytes
// (a few floats, a vector, a pointer or two: most posted calls) lives inside
// the call itself, so a World's walk reads it with the link and a post
// allocates nothing for it. A larger block is kept on the heap; that room
// grows to the most any call held and is kept, so a call posted again and
// again in the same link allocates nothing either.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tge {

class CallArguments {
 public:
  static constexpr std::size_t kInlineBytes = 16;

  CallArguments() = default;
  ~CallArguments() {
    if (OnHeap()) delete[] heap_;
  }
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;

  std::size_t Size() const { return size_; }
  std::uint8_t* Data() { return OnHeap() ? heap_ : inline_; }
  // What the arguments hold on the heap, beyond the call itself.
  std::size_t HeapBytes() const { return heapRoom_; }

  // size bytes of zero.
  void Reset(std::size_t size) {
    Reserve(size);
    size_ = static_cast<std::uint32_t>(size);
    std::fill_n(Data(), size, std::uint8_t{0});
  }
  void Assign(const CallArguments& other) {
    Reserve(other.size_);
    size_ = other.size_;
    std::memcpy(Data(), other.OnHeap() ? other.heap_ : other.inline_, size_);
  }

 private:
  bool OnHeap() const { return heapRoom_ != 0; }
  void Reserve(std::size_t size) {
    if (size <= (OnHeap() ? heapRoom_ : kInlineBytes)) return;
    if (OnHeap()) delete[] heap_;
    heap_ = new std::uint8_t[size];
    heapRoom_ = static_cast<std::uint32_t>(size);
  }

  std::uint32_t size_ = 0;
  // 0 while the bytes are inline.
  std::uint32_t heapRoom_ = 0;
  union {
    std::uint8_t inline_[kInlineBytes] = {};
    std::uint8_t* heap_;
  };
};

}  // namespace tge
