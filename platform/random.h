#pragma once
// The program's one pseudo-random generator: the linear congruential generator of the
// Windows C runtime, range 0..32767. It lives in our own namespace so that libraries in the
// process that call the C library's rand() neither use nor advance this sequence.
//
// Thread: seeded by the interface thread before the simulation thread starts; from then on
// only the simulation thread draws.
#include <cassert>
#include <cstdint>

namespace platform {

inline constexpr int randMax = 32767;

namespace detail {
extern uint32_t randState;
extern uint64_t randDraws;
extern bool randScripted;
int scriptedDraw();  // next number of a test's script (random_testing.h)
}  // namespace detail

// Sets the generator's state to the seed.
void srand(uint32_t seed);

namespace detail {
inline uint32_t nextState(uint32_t state) { return state * 214013u + 2531011u; }
inline int drawOf(uint32_t state) { return static_cast<int>((state >> 16) & 0x7FFF); }
}  // namespace detail

// One draw, 0..randMax: state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
inline int rand() {
  ++detail::randDraws;
  if (detail::randScripted) [[unlikely]]
    return detail::scriptedDraw();
  detail::randState = detail::nextState(detail::randState);
  return detail::drawOf(detail::randState);
}

// A run of draws for a tight loop: next() gives the same numbers, in the same order, as as many
// rand() calls, but the state stays in the run (in a register) and goes back to the generator,
// with the draws counted, when the run ends. Nothing else may draw while a run lives. Not
// available while a test scripts the draws (random_testing.h): callers then draw with rand().
class DrawRun {
public:
  static bool available() { return !detail::randScripted; }

  DrawRun() : state_(detail::randState) { assert(available()); }
  ~DrawRun() {
    detail::randState = state_;
    detail::randDraws += made_;
  }
  DrawRun(const DrawRun&) = delete;
  DrawRun& operator=(const DrawRun&) = delete;

  int next() {
    ++made_;
    state_ = detail::nextState(state_);
    return detail::drawOf(state_);
  }

private:
  uint32_t state_;
  uint64_t made_ = 0;
};

// Number of draws made since the start of the process (the benchmark reports it).
inline uint64_t drawCount() { return detail::randDraws; }

}  // namespace platform
