// The fast paths against the plain walks on the same worlds: seeding, and crowded hand-made
// worlds where one eater takes many preys, eaters' cells cross the nutrient ceiling, many
// parents breed and the inn runs out. Every run is made twice, once each way, from the same
// start; the two must leave the same world (world_digest.h).
#include "display/drawing.h"
#include "habitat/breeding.h"
#include "habitat/fast_remainder.h"
#include "habitat/feeding.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "habitat/seeding.h"
#include "habitat/walk_mode.h"
#include "platform/random.h"
#include "tests/habitat/world_digest.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// A crowded square of the world, and how many organisms of each kind it holds.
struct CrowdedWorld {
  const char* name;
  uint32_t seed;
  int32_t left, top, side;  // the square where the living stand
  int32_t plants, herbivores, carnivores;
  int32_t innPlants, innHerbivores, innCarnivores;
  bool nearCeiling;  // the square's cells start around 15000
};

const CrowdedWorld crowdedWorlds[] = {
    {"a crowd in the middle", 11, 400, 300, 24, 1500, 120, 30, 3000, 600, 60, false},
    {"cells at the ceiling", 12, 100, 100, 16, 900, 150, 40, 2000, 400, 80, true},
    {"the top left corner", 13, 0, 0, 12, 600, 80, 25, 1500, 300, 50, true},
    {"the bottom right corner", 14, 888, 588, 12, 600, 80, 25, 1500, 300, 50, false},
    {"an inn that runs out", 15, 300, 200, 30, 1200, 200, 30, 40, 20, 5, false},
    // Fewer eaters than the fast walks look ahead, and preys stacked on a few cells.
    {"one herbivore, no carnivore", 16, 400, 300, 6, 300, 1, 0, 600, 100, 10, false},
    {"two herbivores, one carnivore", 17, 200, 400, 6, 300, 2, 1, 600, 100, 10, false},
    {"no herbivore, three carnivores", 18, 600, 100, 8, 300, 0, 3, 600, 100, 10, false},
    {"preys stacked on four cells", 19, 500, 500, 2, 800, 40, 12, 1600, 200, 30, false},
};

int32_t draw(int32_t n) { return platform::rand() % n; }

Genome randomGenes() { return organismGenome(1 + draw(8), 1 + draw(8), 1 + draw(8), 1 + draw(8)); }

template <class T>
T* crowded(const CrowdedWorld& w, int32_t energyBound) {
  T* o = makeOrganism<T>(w.left + draw(w.side), w.top + draw(w.side), draw(energyBound), randomGenes());
  o->age = 1 + draw(9);
  return o;
}

// Builds the world from its seed alone, so that both runs start from the same one.
void build(const CrowdedWorld& w) {
  emptyWorld();
  platform::srand(w.seed);
  for (int32_t x = w.left; x < std::min(w.left + w.side, fieldWidth); ++x)
    for (int32_t y = w.top; y < std::min(w.top + w.side, fieldHeight); ++y)
      nutrients[cellIndex(x, y)] = w.nearCeiling ? 14990 + draw(20) : draw(300);
  for (int32_t i = 0; i < w.plants; ++i) living.pushPlant(crowded<Plant>(w, 60));
  for (int32_t i = 0; i < w.herbivores; ++i) living.pushHerbivore(crowded<Herbivore>(w, 400));
  for (int32_t i = 0; i < w.carnivores; ++i) {
    Carnivore* c = crowded<Carnivore>(w, 2000);
    c->kindGenome = carnivoreKindGenome(1 + draw(16));
    living.pushCarnivore(c);
  }
  for (int32_t i = 0; i < w.innPlants; ++i) inn.pushPlant(makeOrganism<Plant>(draw(900), draw(600), 0));
  for (int32_t i = 0; i < w.innHerbivores; ++i) inn.pushHerbivore(makeOrganism<Herbivore>(draw(900), draw(600), 0));
  for (int32_t i = 0; i < w.innCarnivores; ++i) inn.pushCarnivore(makeOrganism<Carnivore>(draw(900), draw(600), 0));
  for (Organism* o = living.all; o != nullptr; o = o->next) paintOrganism(windowDC, *o);
}

// Sets up the start, runs `run` the given way and digests the world it leaves.
WorldDigest runOneWay(WalkMode mode, const std::function<void()>& start, const std::function<void()>& run) {
  start();
  walkMode = mode;
  const uint64_t before = platform::drawCount();
  testing::internal::CaptureStdout();
  run();
  const std::string console = testing::internal::GetCapturedStdout();
  walkMode = WalkMode::fast;
  return digestWorld(console, platform::drawCount() - before);
}

void expectSameWorlds(const std::function<void()>& start, const std::function<void()>& run) {
  const WorldDigest fast = runOneWay(WalkMode::fast, start, run);
  ASSERT_TRUE(populationsAreSound());
  const WorldDigest plain = runOneWay(WalkMode::plain, start, run);
  for (const auto& [part, value] : plain) EXPECT_EQ(fast.at(part), value) << part << " differs";
}

using WalkEquivalence = WorldTest;

}  // namespace

TEST_F(WalkEquivalence, FeedingInCrowdedWorlds) {
  for (const CrowdedWorld& w : crowdedWorlds) {
    SCOPED_TRACE(w.name);
    expectSameWorlds([&] { build(w); }, [] { feedAll(windowDC); });
  }
}

TEST_F(WalkEquivalence, GenerationsInCrowdedWorlds) {
  for (const CrowdedWorld& w : crowdedWorlds) {
    SCOPED_TRACE(w.name);
    expectSameWorlds([&] { build(w); },
                     [] {
                       for (int i = 0; i < 8; ++i) runGeneration();
                     });
  }
}

TEST_F(WalkEquivalence, BreedingWithChildrenWaitingFromAnInterruptedPass) {
  // Every living organism can breed: the small inn runs out in the first pass, and the second
  // pass, with the inn refilled, joins the children left waiting along with its own.
  const CrowdedWorld& w = crowdedWorlds[4];
  const auto start = [&] {
    build(w);
    for (Organism* o = living.all; o != nullptr; o = o->next) o->energy = 5000;
  };
  expectSameWorlds(start, [] {
    breedAll();
    for (int i = 0; i < 5000; ++i) inn.pushPlant(makeOrganism<Plant>(draw(900), draw(600), 0));
    for (int i = 0; i < 1000; ++i) inn.pushHerbivore(makeOrganism<Herbivore>(draw(900), draw(600), 0));
    for (int i = 0; i < 100; ++i) inn.pushCarnivore(makeOrganism<Carnivore>(draw(900), draw(600), 0));
    breedAll();
  });
}

TEST_F(WalkEquivalence, SeedingAndItsFirstGenerations) {
  for (uint32_t seed : {1u, 4242u}) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    const auto start = [seed] {
      freeAllOrganisms();
      generation = 0;
      platform::srand(seed);
    };
    expectSameWorlds(start, [] {
      ASSERT_EQ(seedWorld(), SeedResult::seeded);
      for (int i = 0; i < 3; ++i) runGeneration();
    });
  }
}

TEST(FastRemainder, EqualsTheRemainderOfEveryDraw) {
  std::vector<uint32_t> divisors;
  for (uint32_t d = 1; d <= 2000; ++d) divisors.push_back(d);
  for (uint32_t d : {9000u, 16000u, 32767u, 32768u, 32769u, 100000u, 250000u, 800000u, 4294967295u})
    divisors.push_back(d);
  for (uint32_t d : divisors) {
    const FastRemainder byD(d);
    for (uint32_t x = 0; x <= 32767; ++x)
      if (byD.of(x) != x % d) FAIL() << x << " % " << d << " gives " << byD.of(x);
  }
}
