#pragma once
// The program's one pseudo-random generator: the linear congruential generator of the
// Windows C runtime, range 0..32767. It lives in our own namespace so that libraries in the
// process that call the C library's rand() neither use nor advance this sequence.
//
// Thread: seeded by the interface thread before the simulation thread starts; from then on
// only the simulation thread draws.
#include <cassert>
#include <cstdint>
#include <utility>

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

// k steps of nextState in one: state * multiplier + increment, for k = 0 .. jumpsKnown - 1.
struct Jump {
  uint32_t multiplier;
  uint32_t increment;
};
inline constexpr int jumpsKnown = 17;
inline constexpr auto jumps = [] {
  struct Table {
    Jump of[jumpsKnown];
  } table{};
  Jump j{1, 0};
  for (int k = 0; k < jumpsKnown; ++k) {
    table.of[k] = j;
    j = {j.multiplier * 214013u, j.increment * 214013u + 2531011u};
  }
  return table;
}();

// DrawRun::drawWhileAbovePlace's walk by a divisor in wide registers, from the state before its
// first draw to the state after its last; only where wideDrawsAvailable().
bool wideDrawsAvailable();
uint32_t whileAbovePlaceWide(uint32_t& state, uint32_t divisor);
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

  // The draw k places ahead (1 is the one next() gives), 1 <= k <= 16, without making it. Each is
  // one multiply from the state, apart from the others, so a loop can look at several at once
  // instead of waiting on each draw in turn.
  int peek(int k) const {
    assert(k >= 1 && k < detail::jumpsKnown);
    const detail::Jump j = detail::jumps.of[k];
    return detail::drawOf(state_ * j.multiplier + j.increment);
  }
  // Makes the next k draws, 0 <= k <= 16, as k calls of next() would.
  void skip(int k) {
    assert(k >= 0 && k < detail::jumpsKnown);
    const detail::Jump j = detail::jumps.of[k];
    state_ = state_ * j.multiplier + j.increment;
    made_ += static_cast<uint64_t>(k);
  }

  // The next N draws, 1 <= N <= 16, into `draws`, as N calls of next() would give them: each is
  // one multiply and add from the state before the first, so that none waits on the one before.
  template <int N>
  void nextGroup(uint32_t (&draws)[N]) {
    static_assert(N >= 1 && N < detail::jumpsKnown);
    peekEach(draws, std::make_integer_sequence<int, N>{});
    skip(N);
  }

  // Makes draws while the remainder of each is above the number of draws this call made before
  // it, and returns how many were: one draw more was made, the first whose remainder is at most
  // its place. A partner cursor's walk. Eight draws are looked at together, so that none waits
  // on the one before.
  template <class Remainder>
  uint32_t drawWhileAbovePlace(Remainder remainder) {
    constexpr int atOnce = 8;
    for (uint32_t made = 0;; made += atOnce) {
#pragma GCC unroll 8
      for (int k = 1; k <= atOnce; ++k)
        if (remainder(static_cast<uint32_t>(peek(k))) <= made + static_cast<uint32_t>(k) - 1) {
          skip(k);
          return made + static_cast<uint32_t>(k) - 1;
        }
      skip(atOnce);
    }
  }

  // The same walk for remainders by `divisor` (at least 1), sixteen draws at once in wide
  // registers where the processor has them. Elsewhere eight at a time as above, by
  // `remainder`, which gives a draw's remainder by the divisor (none is taken for a divisor
  // above randMax: no draw reaches it).
  template <class Remainder>
  uint32_t drawWhileAbovePlace(uint32_t divisor, Remainder remainder) {
    static const bool wide = detail::wideDrawsAvailable();
    if (!wide) {
      if (divisor > static_cast<uint32_t>(randMax)) return drawWhileAbovePlace([](uint32_t draw) { return draw; });
      return drawWhileAbovePlace(remainder);
    }
    const uint32_t above = detail::whileAbovePlaceWide(state_, divisor);
    made_ += uint64_t{above} + 1;
    return above;
  }

private:
  // Each place a constant, so that each jump is one.
  template <int N, int... K>
  void peekEach(uint32_t (&draws)[N], std::integer_sequence<int, K...>) const {
    ((draws[K] = static_cast<uint32_t>(peek(K + 1))), ...);
  }

  uint32_t state_;
  uint64_t made_ = 0;
};

// Number of draws made since the start of the process (the benchmark reports it).
inline uint64_t drawCount() { return detail::randDraws; }

}  // namespace platform
