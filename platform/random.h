#pragma once
// The program's one pseudo-random generator: the linear congruential generator of the
// Windows C runtime, range 0..32767. It lives in our own namespace so that libraries in the
// process that call the C library's rand() neither use nor advance this sequence.
//
// Thread: seeded by the interface thread before the simulation thread starts; from then on
// only the simulation thread draws.
#include <cstdint>

namespace platform {

inline constexpr int randMax = 32767;

namespace detail {
extern uint32_t randState;
extern uint64_t randDraws;
extern bool randScripted;
int scriptedDraw();  // next number of a test's script (random_script.h)
}  // namespace detail

// Sets the generator's state to the seed.
void srand(uint32_t seed);

// One draw, 0..randMax: state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
inline int rand() {
  ++detail::randDraws;
  if (detail::randScripted) [[unlikely]]
    return detail::scriptedDraw();
  detail::randState = detail::randState * 214013u + 2531011u;
  return static_cast<int>((detail::randState >> 16) & 0x7FFF);
}

// Number of draws made since the start of the process (the benchmark reports it).
inline uint64_t drawCount() { return detail::randDraws; }

}  // namespace platform
