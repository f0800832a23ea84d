#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/seeding.h"
#include "platform/random.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

namespace {

using HeadlessRun = WorldTest;

}  // namespace

TEST_F(HeadlessRun, ASeededWorldRunsTwentyGenerationsSound) {
  platform::srand(1234567);
  ASSERT_EQ(seedWorld(), SeedResult::seeded);
  ASSERT_TRUE(populationsAreSound());
  for (int i = 0; i < 20; ++i) {
    runGeneration();
    ASSERT_TRUE(populationsAreSound()) << "after generation " << generation;
    ASSERT_EQ(cursor, nullptr);
  }
  EXPECT_EQ(generation, 20);
  // The run's signature: every draw, list order and division decides these. A change of
  // behaviour changes them and says so in its commit message.
  EXPECT_EQ(living.plantCount, 2849);
  EXPECT_EQ(living.herbivoreCount, 1985);
  EXPECT_EQ(living.carnivoreCount, 856);
}
