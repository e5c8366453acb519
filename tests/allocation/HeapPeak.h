// The peak of the bytes held by the C heap (malloc and its kin, which the
// media libraries use, not only operator new) since Reset, through the
// address sanitizer's allocation hooks. Without the sanitizer nothing is
// counted and Available() is false.
#pragma once

namespace tge::test {

class HeapPeak {
 public:
  static bool Available();
  // Starts counting from the bytes held now.
  static void Reset();
  // The most bytes held above those at Reset.
  static long Peak();
};

}  // namespace tge::test
