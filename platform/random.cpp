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

// Lane k - 1 of the draw k places ahead (1..16): its jump from the state and its place in the
// round. A draw is bits 16-30 of its state, so the draw is above place p exactly when those
// bits, left where they stand, exceed p * 2^16. Such keys of places from 2^15 on would wrap,
// but the draw at place 2^15 - 1 always ends the walk before any lane after it counts.
struct alignas(32) WideLanes {
  uint32_t multiplier[wideAtOnce];
  uint32_t increment[wideAtOnce];
  uint32_t place[wideAtOnce];
};
constexpr WideLanes wideLanes = [] {
  WideLanes lanes{};
  for (int k = 1; k <= wideAtOnce; ++k) {
    lanes.multiplier[k - 1] = detail::jumps.of[k].multiplier;
    lanes.increment[k - 1] = detail::jumps.of[k].increment;
    lanes.place[k - 1] = static_cast<uint32_t>(k - 1);
  }
  return lanes;
}();

[[gnu::target("avx2")]] __m256i lanesAt(const uint32_t* values) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(values));
}

// The eight draws from lane `first` on, made from `from`: bits 16-30 of each lane's state, left
// where they stand.
[[gnu::target("avx2")]] __m256i drawBitsAt(__m256i from, int first) {
  const __m256i states = _mm256_add_epi32(_mm256_mullo_epi32(from, lanesAt(wideLanes.multiplier + first)),
                                          lanesAt(wideLanes.increment + first));
  return _mm256_and_si256(states, _mm256_set1_epi32(0x7FFF0000));
}

// The mask of the lanes where value > key. Both sides stay below 2^31 where they count, so the
// signed comparison is exact.
[[gnu::target("avx2")]] uint32_t lanesAbove(__m256i values, __m256i keys) {
  return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(values, keys))));
}

// The remainders of eight draws (below 2^15) by a divisor d below 2^15, exactly, by Lemire,
// Kaser and Kurz's direct remainder in 32 bits: with m = 2^32 / d rounded up (0 for d = 1),
// x % d is the high word of ((m * x) mod 2^32) * d, which holds for every x and d below 2^16.
struct WideDivisor {
  __m256i divisor;
  __m256i multiplier;
};

[[gnu::target("avx2")]] __m256i remaindersOf(__m256i draws, const WideDivisor& by) {
  const __m256i low = _mm256_mullo_epi32(draws, by.multiplier);
  // The high words of the even lanes' products, then of the odd lanes'.
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epu32(low, by.divisor), 32);
  const __m256i odd = _mm256_mul_epu32(_mm256_srli_epi64(low, 32), by.divisor);
  return _mm256_blend_epi32(even, odd, 0b10101010);
}

// One round of sixteen: the mask of the lanes whose draw (or its remainder) is above its place.
template <bool byRemainder>
[[gnu::target("avx2")]] uint32_t roundAbove(uint32_t state, const __m256i (&keys)[2], const WideDivisor& by) {
  const __m256i from = _mm256_set1_epi32(static_cast<int>(state));
  uint32_t above = 0;
  for (int half = 0; half < 2; ++half) {
    __m256i values = drawBitsAt(from, 8 * half);
    if constexpr (byRemainder) values = remaindersOf(_mm256_srli_epi32(values, 16), by);
    above |= lanesAbove(values, keys[half]) << (8 * half);
  }
  return above;
}

// Two registers of eight lanes, the draws 1-8 and 9-16 places ahead. Each lane is one multiply
// and add from the state, so the sixteen come together and only the state's jump of sixteen
// waits on the round before. Places are keyed as the values they are compared with stand: a
// draw's bits in place (place * 2^16), a remainder as it is.
template <bool byRemainder>
[[gnu::target("avx2")]] uint32_t whileAbove(uint32_t& state, const WideDivisor& by) {
  const int shift = byRemainder ? 0 : 16;
  __m256i keys[2] = {_mm256_slli_epi32(lanesAt(wideLanes.place), shift),
                     _mm256_slli_epi32(lanesAt(wideLanes.place + 8), shift)};
  const __m256i nextRound = _mm256_set1_epi32(wideAtOnce << shift);
  uint32_t s = state;
  for (uint32_t made = 0;; made += wideAtOnce) {
    if (const uint32_t atMost = ~roundAbove<byRemainder>(s, keys, by) & 0xFFFF) {
      const int first = __builtin_ctz(atMost);
      jump(s, first + 1);
      state = s;
      return made + static_cast<uint32_t>(first);
    }
    jump(s, wideAtOnce);
    for (__m256i& key : keys) key = _mm256_add_epi32(key, nextRound);
  }
}

}  // namespace

[[gnu::target("avx2")]] uint32_t detail::whileAbovePlaceWide(uint32_t& state, uint32_t divisor) {
  assert(divisor >= 1);
  const WideDivisor by{_mm256_set1_epi32(static_cast<int>(divisor)),
                       _mm256_set1_epi32(static_cast<int>(UINT32_MAX / divisor + 1))};
  // No draw reaches a divisor above randMax: its remainder is the draw itself.
  if (divisor > static_cast<uint32_t>(randMax)) return whileAbove<false>(state, by);
  return whileAbove<true>(state, by);
}
#else
bool detail::wideDrawsAvailable() { return false; }
uint32_t detail::whileAbovePlaceWide(uint32_t&, uint32_t) { return 0; }  // never called without wide registers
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
