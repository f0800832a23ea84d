#include "platform/random.h"

#include "platform/random_testing.h"

#include <cassert>
#include <deque>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {

namespace detail {
uint32_t randState = 1;  // as the C runtime starts before any srand
uint64_t randDraws = 0;
bool randScripted = false;
}  // namespace detail

void srand(uint32_t seed) { detail::randState = seed; }

#if defined(__x86_64__)
bool detail::wideDrawsAvailable() { return __builtin_cpu_supports("avx2"); }

namespace {

constexpr int wideAtOnce = 16;

void jump(uint32_t& state, int k) { state = state * detail::jumps.of[k].multiplier + detail::jumps.of[k].increment; }

// Lane k - 1 of the draw k places ahead (1..16): its jump from the state, and its place key. A
// draw is bits 16-30 of its state, so the draw is above place p exactly when those bits, left
// where they stand, exceed p * 2^16. Keys of places from 2^15 on would wrap, but the draw at
// place 2^15 - 1 always ends the walk before any lane after it counts.
struct alignas(32) WideLanes {
  uint32_t multiplier[wideAtOnce];
  uint32_t increment[wideAtOnce];
  uint32_t placeKey[wideAtOnce];
};
constexpr WideLanes wideLanes = [] {
  WideLanes lanes{};
  for (int k = 1; k <= wideAtOnce; ++k) {
    lanes.multiplier[k - 1] = detail::jumps.of[k].multiplier;
    lanes.increment[k - 1] = detail::jumps.of[k].increment;
    lanes.placeKey[k - 1] = static_cast<uint32_t>(k - 1) << 16;
  }
  return lanes;
}();

[[gnu::target("avx2")]] __m256i lanesAt(const uint32_t* values) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(values));
}

// The mask of the eight lanes from `first` whose draw, made from `from`, is above its key.
[[gnu::target("avx2")]] uint32_t lanesAbove(__m256i from, int first, __m256i keys) {
  const __m256i states = _mm256_add_epi32(_mm256_mullo_epi32(from, lanesAt(wideLanes.multiplier + first)),
                                          lanesAt(wideLanes.increment + first));
  const __m256i drawBits = _mm256_and_si256(states, _mm256_set1_epi32(0x7FFF0000));
  // Both sides stay below 2^31 where they count: the signed comparison is exact.
  return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(drawBits, keys))));
}

}  // namespace

// Two registers of eight lanes, the draws 1-8 and 9-16 places ahead. Each lane is one multiply
// and add from the state, so the sixteen come together and only the state's jump of sixteen
// waits on the round before.
[[gnu::target("avx2")]] uint32_t detail::whileAbovePlaceWide(uint32_t& state) {
  __m256i lowKeys = lanesAt(wideLanes.placeKey), highKeys = lanesAt(wideLanes.placeKey + 8);
  const __m256i nextRound = _mm256_set1_epi32(wideAtOnce << 16);
  uint32_t s = state;
  for (uint32_t made = 0;; made += wideAtOnce) {
    const __m256i from = _mm256_set1_epi32(static_cast<int>(s));
    const uint32_t above = lanesAbove(from, 0, lowKeys) | lanesAbove(from, 8, highKeys) << 8;
    if (const uint32_t atMost = ~above & 0xFFFF) {
      const int first = __builtin_ctz(atMost);
      jump(s, first + 1);
      state = s;
      return made + static_cast<uint32_t>(first);
    }
    jump(s, wideAtOnce);
    lowKeys = _mm256_add_epi32(lowKeys, nextRound);
    highKeys = _mm256_add_epi32(highKeys, nextRound);
  }
}
#else
bool detail::wideDrawsAvailable() { return false; }
uint32_t detail::whileAbovePlaceWide(uint32_t&) { return 0; }  // never called without wide registers
#endif

namespace {
std::deque<int>* script = nullptr;
}

int detail::scriptedDraw() {
  if (script == nullptr || script->empty()) {
    // The script ran out: carry on with the generator itself.
    randState = nextState(randState);
    return drawOf(randState);
  }
  int value = script->front();
  script->pop_front();
  return value;
}

testing::ScriptedDraws::ScriptedDraws(std::initializer_list<int> draws) : queue_(draws) {
#ifndef NDEBUG
  for (int d : queue_) assert(d >= 0 && d <= randMax);
#endif
  previous_ = script;
  previousFlag_ = detail::randScripted;
  script = &queue_;
  detail::randScripted = true;
}

testing::ScriptedDraws::~ScriptedDraws() {
  script = previous_;
  detail::randScripted = previousFlag_;
}

void testing::ScriptedDraws::append(int draw) {
  assert(draw >= 0 && draw <= randMax);
  queue_.push_back(draw);
}

size_t testing::ScriptedDraws::remaining() const { return queue_.size(); }

}  // namespace platform
