#include "platform/random.h"
#include "platform/random_testing.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Random, FollowsTheWindowsRuntimeSequence) {
  platform::srand(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169};
  for (int e : expected) EXPECT_EQ(platform::rand(), e);
}

TEST(Random, StaysWithinItsRangeAndRepeatsForTheSameSeed) {
  platform::srand(12345);
  int first[1000];
  for (int& v : first) {
    v = platform::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, platform::randMax);
  }
  platform::srand(12345);
  for (int v : first) EXPECT_EQ(platform::rand(), v);
}

TEST(Random, ScriptedDrawsComeFirstThenTheGeneratorGoesOn) {
  platform::srand(1);
  uint64_t before = platform::drawCount();
  {
    platform::testing::ScriptedDraws script{9, 10, 11};
    EXPECT_EQ(platform::rand(), 9);
    EXPECT_EQ(platform::rand(), 10);
    EXPECT_EQ(script.remaining(), 1u);
    EXPECT_EQ(platform::rand(), 11);
    EXPECT_EQ(platform::rand(), 41);  // script used up: the seeded sequence continues
  }
  EXPECT_EQ(platform::drawCount() - before, 4u);
  EXPECT_EQ(platform::rand(), 18467);
}

namespace {

// The first n draws after srand(seed), with the generator seeded again after them.
std::vector<int> drawsAfterSeed(uint32_t seed, int n) {
  platform::srand(seed);
  std::vector<int> draws(static_cast<std::size_t>(n));
  for (int& v : draws) v = platform::rand();
  platform::srand(seed);
  return draws;
}

}  // namespace

TEST(Random, ADrawRunGivesWhatRandWouldAndCountsItsDraws) {
  const std::vector<int> expected = drawsAfterSeed(777, 40);
  const uint64_t before = platform::drawCount();
  {
    platform::DrawRun run;
    for (int i = 0; i < 30; ++i) ASSERT_EQ(run.next(), expected[i]) << "draw " << i;
  }
  EXPECT_EQ(platform::drawCount() - before, 30u);
  for (int i = 30; i < 40; ++i) EXPECT_EQ(platform::rand(), expected[i]) << "draw " << i;
}

TEST(Random, ADrawRunLooksAheadAndSkipsAsItsNextDrawsWould) {
  const std::vector<int> expected = drawsAfterSeed(4242, 60);
  const uint64_t before = platform::drawCount();
  int made = 0;
  {
    platform::DrawRun run;
    for (int k : {8, 1, 0, 3, 8, 5, 2, 7, 4, 6}) {
      for (int ahead = 1; ahead <= 8; ++ahead)
        ASSERT_EQ(run.peek(ahead), expected[static_cast<std::size_t>(made + ahead - 1)]) << made;
      run.skip(k);
      made += k;
    }
    EXPECT_EQ(run.next(), expected[static_cast<std::size_t>(made++)]);
  }
  EXPECT_EQ(platform::drawCount() - before, static_cast<uint64_t>(made));
  EXPECT_EQ(platform::rand(), expected[static_cast<std::size_t>(made)]);
}

// Groups of every size the builders take, and the largest a group may be: each of its draws
// comes from its own jump, so a wrong jump shows at its place.
TEST(Random, ADrawRunsGroupsGiveItsNextDrawsInOrder) {
  const std::vector<int> expected = drawsAfterSeed(90210, 80);
  const uint64_t before = platform::drawCount();
  std::size_t made = 0;
  const auto expectGroup = [&](const auto& group) {
    for (std::size_t k = 0; k < std::size(group); ++k)
      ASSERT_EQ(static_cast<int>(group[k]), expected[made + k]) << "draw " << k << " of a group at " << made;
    made += std::size(group);
  };
  {
    platform::DrawRun run;
    uint32_t one[1], three[3], seven[7], thirteen[13], sixteen[16];
    run.nextGroup(three);
    expectGroup(three);
    run.nextGroup(sixteen);
    expectGroup(sixteen);
    run.nextGroup(one);
    expectGroup(one);
    run.nextGroup(thirteen);
    expectGroup(thirteen);
    run.nextGroup(seven);
    expectGroup(seven);
    run.nextGroup(sixteen);
    expectGroup(sixteen);
    EXPECT_EQ(run.next(), expected[made++]);
  }
  EXPECT_EQ(platform::drawCount() - before, made);
  EXPECT_EQ(platform::rand(), expected[made]);
}

TEST(Random, NoDrawRunUnderAScript) {
  EXPECT_TRUE(platform::DrawRun::available());
  platform::testing::ScriptedDraws script{1, 2};
  EXPECT_FALSE(platform::DrawRun::available());
}

namespace {

// A partner walk made one draw at a time: draws while each remainder by `divisor` is above the
// number of draws made before it; returns that number.
uint32_t walkOneDrawAtATime(uint32_t divisor) {
  uint32_t steps = 0;
  while (static_cast<uint32_t>(platform::rand()) % divisor > steps) ++steps;
  return steps;
}

struct WalkWay {
  const char* name;
  uint32_t (*walk)(platform::DrawRun&, uint32_t divisor);
};

const WalkWay walkWays[] = {
    {"sixteen at once where the processor can",
     [](platform::DrawRun& run, uint32_t divisor) {
       return run.drawWhileAbovePlace(divisor, [divisor](uint32_t d) { return d % divisor; });
     }},
    {"eight at once",
     [](platform::DrawRun& run, uint32_t divisor) {
       return run.drawWhileAbovePlace([divisor](uint32_t d) { return d % divisor; });
     }},
};

// Divisors at the edges of the remainders' ways: 1 (every remainder 0), small ones, powers of
// two, randMax and just past it (the draws taken as they are).
constexpr uint32_t walkDivisors[] = {1, 2, 3, 7, 255, 256, 1000, 4095, 30011, 32767, 32768, 40000, 117179};

// Checks every way of walking from the seed by the divisor against the walk made one draw at a
// time: its length, the draws it counts and the draw after it.
void expectWalksAgree(uint32_t seed, uint32_t divisor) {
  for (const WalkWay& way : walkWays) {
    platform::srand(seed);
    const uint32_t expected = walkOneDrawAtATime(divisor);
    const int after = platform::rand();
    platform::srand(seed);
    const uint64_t before = platform::drawCount();
    uint32_t steps;
    {
      platform::DrawRun run;
      steps = way.walk(run, divisor);
    }
    const auto where = ::testing::Message() << way.name << ", divisor " << divisor << ", seed " << seed;
    EXPECT_EQ(steps, expected) << where;
    EXPECT_EQ(platform::drawCount() - before, uint64_t{expected} + 1) << where;
    EXPECT_EQ(platform::rand(), after) << where;
  }
}

}  // namespace

// By each divisor: walks that end on the first draw and on each side of a round of eight and of
// sixteen draws (those its remainders allow), then walks of the usual lengths.
TEST(Random, ADrawRunWalksWhileItsDrawsAreAboveTheirPlacesAsOneDrawAtATimeWould) {
  for (uint32_t divisor : walkDivisors) {
    for (uint32_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 47u, 48u}) {
      if (length >= divisor) continue;  // a remainder below the divisor ends the walk there
      uint32_t seed = 0;
      for (;; ++seed) {
        platform::srand(seed);
        if (walkOneDrawAtATime(divisor) == length) break;
      }
      expectWalksAgree(seed, divisor);
    }
    for (uint32_t seed = 1; seed < 4000000000u; seed += 199999999u) expectWalksAgree(seed, divisor);
  }
}
