#pragma once
// How many draws a breeding pass made with each divisor (every draw is rand() % divisor), so
// that the benchmark can time the same draws alone. The fast and the plain sections fill it
// alike. Simulation thread only.
#include <array>
#include <cstdint>

struct DrawTally {
  struct Entry {
    int32_t divisor;
    int64_t draws;
  };
  std::array<Entry, 32> entries{};
  int32_t used = 0;

  void clear() { used = 0; }
  void add(int32_t divisor, int64_t draws);
  int64_t total() const;
};

// The draws of the last breeding pass, either way.
extern DrawTally breedingDraws;
