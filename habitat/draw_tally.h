#pragma once
// How many draws a breeding pass made with each divisor (every draw is rand() % divisor), so
// that the benchmark can time the same draws alone. The fast and the plain sections fill it
// alike. Simulation thread only.
//
// Only the benchmark's build of the rules counts (compiled with TERRIVALE_COUNT_DRAWS). In the
// program's build every count is a discarded branch: nothing refers to breedingDraws, so the
// linker leaves it out, and breeding pays nothing for the instrument.
#include <array>
#include <cstdint>

#ifdef TERRIVALE_COUNT_DRAWS
inline constexpr bool countingDraws = true;
#else
inline constexpr bool countingDraws = false;
#endif

struct DrawTally {
  // How draws are made: one by one, or in partner walks, each of which draws until a remainder is
  // at most the draws it made before it.
  enum class Made { alone, inWalks };
  struct Entry {
    int32_t divisor;
    int64_t draws;
    Made made;
  };
  std::array<Entry, 32> entries{};
  int32_t used = 0;

  void clear() { used = 0; }
  void add(int32_t divisor, int64_t draws, Made made = Made::alone);
  int64_t total() const;
};

// The draws of the last breeding pass, either way; empty unless countingDraws.
extern DrawTally breedingDraws;
