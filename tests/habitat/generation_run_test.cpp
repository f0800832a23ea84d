#include "display/drawing.h"
#include "habitat/breeding.h"
#include "habitat/feeding.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/seeding.h"
#include "habitat/upkeep.h"
#include "platform/random.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

namespace {

// One generation as the loop runs it, with the statistics update reduced to its advance of the
// generation number.
void runGeneration() {
  if (generation % fertiliseInterval == 0) fertilise();
  feedAll(windowDC);
  for (cursor = living.all; cursor != nullptr;) {
    Organism* successor = cursor->next;  // a death moves the organism to the inn's lists
    upkeep(windowDC, *cursor);
    cursor = successor;
  }
  generation += 1;
  breedAll();
}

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
