#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/one_generation.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "habitat/upkeep.h"
#include "platform/random.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

#include <vector>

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

namespace {

std::vector<Phase> phasesOfOneGeneration() {
  std::vector<Phase> ran;
  runOneGeneration(advanceGeneration, [&ran](Phase phase, auto body) {
    ran.push_back(phase);
    body();
    return true;
  });
  return ran;
}

// What the statistics update saw: the living counts after feeding and upkeep, before breeding.
KindCounts seenByStatistics;
void recordCounts() {
  seenByStatistics = {living.plantCount, living.herbivoreCount, living.carnivoreCount};
  advanceGeneration();
}

}  // namespace

TEST_F(HeadlessRun, AGenerationRunsItsPhasesInOrderWithFertiliseEveryTwelfth) {
  platform::srand(99);
  ASSERT_EQ(seedWorld(), SeedResult::seeded);
  const std::vector<Phase> all{Phase::fertilise, Phase::feeding, Phase::upkeep, Phase::statistics, Phase::breeding};
  const std::vector<Phase> unfertilised(all.begin() + 1, all.end());
  EXPECT_EQ(phasesOfOneGeneration(), all);
  for (int32_t n = 1; n < fertiliseInterval; ++n) EXPECT_EQ(phasesOfOneGeneration(), unfertilised) << n;
  EXPECT_EQ(phasesOfOneGeneration(), all);
}

TEST_F(HeadlessRun, AWrapperThatDeclinesAPhaseEndsTheGenerationBeforeIt) {
  platform::srand(99);
  ASSERT_EQ(seedWorld(), SeedResult::seeded);
  std::vector<Phase> ran;
  const GenerationEnd end = runOneGeneration(advanceGeneration, [&ran](Phase phase, auto body) {
    if (phase == Phase::statistics) return false;
    ran.push_back(phase);
    body();
    return true;
  });
  EXPECT_EQ(end, GenerationEnd::stopped);
  EXPECT_EQ(ran, (std::vector<Phase>{Phase::fertilise, Phase::feeding, Phase::upkeep}));
  EXPECT_EQ(generation, 0);
}

// A herbivore beside a plant grazes it, a starving carnivore dies at upkeep, and a mature plant
// far away breeds: the statistics update counts the world after the first two, before the third.
TEST_F(HeadlessRun, TheStatisticsUpdateSeesFeedingAndUpkeepButNotBreeding) {
  generation = 1;  // no fertilise
  living.pushPlant(makeOrganism<Plant>(100, 100, 50));
  living.pushHerbivore(makeOrganism<Herbivore>(101, 100, 50));
  living.pushCarnivore(makeOrganism<Carnivore>(400, 300, 1, organismGenome(8, 1, 1, 1)));
  for (int32_t x : {700, 710}) living.pushPlant(makeOrganism<Plant>(x, 500, 500));
  for (int i = 0; i < 8; ++i) inn.pushPlant(makeOrganism<Plant>(0, 0, 0));
  runOneGeneration(recordCounts);
  EXPECT_EQ(seenByStatistics.plants, 2);
  EXPECT_EQ(seenByStatistics.herbivores, 1);
  EXPECT_EQ(seenByStatistics.carnivores, 0);
  EXPECT_GT(living.plantCount, 2);
}
