#pragma once
// x % d for a divisor fixed over many draws, exact, without a division: Lemire, Kaser and
// Kurz's direct remainder, m = ceil(2^64 / d), x % d = high word of (m * x mod 2^64) * d.
// It holds for every 32-bit x and d >= 1 (d = 1 gives 0 through the wrap of m to 0).
#include <cstdint>

class FastRemainder {
public:
  explicit FastRemainder(uint32_t divisor) : divisor_(divisor), multiplier_(UINT64_MAX / divisor + 1) {}

  uint32_t of(uint32_t x) const {
    const uint64_t low = multiplier_ * x;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(low) * divisor_) >> 64);
  }

private:
  uint64_t divisor_;
  uint64_t multiplier_;
};
