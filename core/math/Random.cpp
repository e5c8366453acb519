/*
 * Every draw shares the one 32-bit state: Rand steps it, SeedRand and GetRandState set and read
 * it, and SkipRand applies many steps at once. The noise table takes 4097 values from Rand on its
 * first use, so the first ValueNoise1D call moves the shared state.
 */
#include "core/math/Random.h"

#include "core/math/Angles.h"

namespace tge {

namespace {

std::uint32_t gState = 1;

constexpr int kNoiseSize = 4096;

const float* NoiseTable() {
  static float table[kNoiseSize + 1];
  static bool filled = false;
  if (!filled) {
    for (float& entry : table) entry = static_cast<float>(Rand() & 0x7ff) / 1024.0f - 1.0f;
    // The extra entry copies entry 0, so index 4095 can read index + 1.
    table[kNoiseSize] = table[0];
    filled = true;
  }
  return table;
}

}  // namespace

int Rand() {
  gState = gState * 214013u + 2531011u;
  return static_cast<int>((gState >> 16) & 0x7FFF);
}

void SeedRand(std::uint32_t seed) { gState = seed; }

std::uint32_t GetRandState() { return gState; }

// The step s -> a s + c taken n times is one step of its own, built from the
// step's powers of two.
void SkipRand(std::uint64_t draws) {
  std::uint32_t multiplier = 214013u, increment = 2531011u;
  for (; draws != 0; draws >>= 1) {
    if ((draws & 1) != 0) gState = gState * multiplier + increment;
    // Taken before squaring: two steps give a*a s + (a + 1) c, so each pass doubles the steps the
    // pair stands for.
    increment = (multiplier + 1) * increment;
    multiplier *= multiplier;
  }
}

float RandomSigned() { return static_cast<float>(Rand()) * 0.00006103888f - 1.0f; }

float RandomUnit() { return static_cast<float>(Rand()) * 0.00003051851f; }

float ValueNoise1D(float x) {
  const float* t = NoiseTable();
  const std::int32_t i = TruncateFloat(x);
  float frac = x - static_cast<float>(i);
  if (i < 0) frac += 1.0f;
  // Wraps into 0 to 4095, negatives too: i = -1 gives 4095.
  const int index = i & 0xfff;
  return t[index] + frac * (t[index + 1] - t[index]);
}

}  // namespace tge
