/*
 * Checks world seeding against a replay of the random stream. SetUpTestSuite runs one seeding, and
 * the SeededWorld tests share it to check the exact draw count, the living and inn counts, the
 * list orders, the reset grid and the painted window and buffer. replay reseeds with the same seed
 * and skips the draws of the organisms built earlier, so any organism can be matched to its
 * building position. The SeedingFailureTest cases take the grid away or make one memory request
 * fail, then check how far the seeding got.
 */
#include "habitat/seeding.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/organism_memory.h"
#include "habitat/organism_memory_testing.h"
#include "habitat/population.h"
#include "habitat/upkeep.h"
#include "platform/random.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t seed = 20260412;
// Draws each builder makes per organism; seedingDraws multiplies them by the 800000 plants, 400000
// herbivores and 4000 carnivores built: 8000000 + 8400000 + 88000 = 16488000.
constexpr uint64_t plantDraws = 10, herbivoreDraws = 21, carnivoreDraws = 22;
constexpr uint64_t seedingDraws = 800000 * plantDraws + 400000 * herbivoreDraws + 4000 * carnivoreDraws;

// Window pixels set before seeding: seeding blackens the whole window first.
constexpr POINT strayPixels[] = {{0, 0}, {450, 300}, {899, 599}, {123, 456}};

// One full seeding shared by the tests that read it.
struct SeededWorld : testing::Test {
  static void SetUpTestSuite() {
    ensureDisplayAndGrid();
    freeAllOrganisms();
    // Every cell starts at 7, so the later check that all cells read 100 shows that the seeding
    // set the grid itself.
    std::fill(nutrients, nutrients + usedCells, 7);
    SelectObject(bufferDC, bufferBitmap);
    PatBlt(bufferDC, 0, 0, 905, 605, BLACKNESS);
    PatBlt(windowDC, 0, 0, 905, 605, BLACKNESS);
    for (POINT p : strayPixels) SetPixel(windowDC, p.x, p.y, 0xFFFFFF);
    platform::srand(seed);
    // Counting from just before seedWorld leaves the setup out of the measured draws.
    const uint64_t before = platform::drawCount();
    result = seedWorld();
    draws = platform::drawCount() - before;
  }
  static void TearDownTestSuite() { freeAllOrganisms(); }
  static SeedResult result;
  static uint64_t draws;
};
SeedResult SeededWorld::result = SeedResult::noGrid;
uint64_t SeededWorld::draws = 0;

// What the builders drew for the organism that began after `skip` draws of the seeding.
struct Built {
  int32_t x, y, energy;
  uint32_t genomeBits;
};
// Skips `skip` draws after reseeding, then reads x, y, energy and four 3-bit genes in that order,
// without reading the builder's remaining draws. The first gene drawn ends up highest, so genes 5,
// 0, 7, 2 pack to 5<<9 | 0<<6 | 7<<3 | 2 = 2618.
Built replay(uint64_t skip, int32_t energyBound) {
  platform::srand(seed);
  for (uint64_t i = 0; i < skip; ++i) platform::rand();
  Built b{};
  b.x = platform::rand() % 900;
  b.y = platform::rand() % 600;
  b.energy = platform::rand() % energyBound;
  for (int gene = 0; gene < 4; ++gene) b.genomeBits = b.genomeBits << 3 | platform::rand() % 8;
  return b;
}
testing::AssertionResult builtAs(const Organism* o, const Built& b) {
  if (o->x == b.x && o->y == b.y && o->energy == b.energy && o->genome.bits == b.genomeBits)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "organism at (" << o->x << ", " << o->y << ") energy " << o->energy
                                     << " is not the one built at (" << b.x << ", " << b.y << ") energy " << b.energy;
}

}  // namespace

TEST_F(SeededWorld, MakesOnlyTheBuildersDraws) {
  ASSERT_EQ(result, SeedResult::seeded);
  EXPECT_EQ(draws, seedingDraws);
  EXPECT_EQ(cursor, nullptr);
}

TEST_F(SeededWorld, CountsAgesAndGrid) {
  EXPECT_EQ(living.plantCount, 6000);
  EXPECT_EQ(living.herbivoreCount, 9000);
  EXPECT_EQ(living.carnivoreCount, 1000);
  // The inn keeps every built organism that is not living, so each kind's inn count is its built
  // total less its living count.
  EXPECT_EQ(inn.plantCount, 800000 - 6000);
  EXPECT_EQ(inn.herbivoreCount, 400000 - 9000);
  EXPECT_EQ(inn.carnivoreCount, 4000 - 1000);
  EXPECT_EQ(newborns.all, nullptr);
  // No census: the total and the ages stay as they were before the first one.
  for (int32_t field : {living.total, living.plantMaxAge, living.herbivoreMaxAge, living.carnivoreMaxAge,
                        living.plantMeanAge, living.herbivoreMeanAge, living.carnivoreMeanAge, inn.total})
    EXPECT_EQ(field, 0);
  for (const Organism* o : allList(living)) ASSERT_EQ(o->age, 1);
  EXPECT_TRUE(std::all_of(nutrients, nutrients + usedCells, [](int32_t c) { return c == 100; }));
  EXPECT_TRUE(populationsAreSound());
}

TEST_F(SeededWorld, LivingsAllListHoldsCarnivoresThenHerbivoresThenPlants) {
  const std::vector<Organism*> all = allList(living);
  ASSERT_EQ(all.size(), 16000u);
  for (size_t i = 0; i < all.size(); ++i) {
    // Positions 0 to 999 must be carnivores, 1000 to 9999 herbivores and 10000 to 15999 plants,
    // matching the living counts 1000, 9000 and 6000.
    const bool expected = i < 1000 ? isCarnivore(*all[i]) : i < 10000 ? isHerbivore(*all[i]) : isPlant(*all[i]);
    ASSERT_TRUE(expected) << "position " << i;
  }
}

TEST_F(SeededWorld, LivingHoldsTheLastBuiltInBuildingOrder) {
  const std::vector<Organism*> plants = plantList(living);
  // The living plants are the last 6000 built, front first: the front began after 794000 plants,
  // that is 7940000 draws.
  EXPECT_TRUE(builtAs(plants.front(), replay(794000 * plantDraws, 40)));
  EXPECT_TRUE(builtAs(plants[1], replay(794001 * plantDraws, 40)));
  EXPECT_TRUE(builtAs(plants.back(), replay(799999 * plantDraws, 40)));
  // The inn lists run the other way: the head is the plant built just before the living ones, and
  // the back is the very first organism built.
  EXPECT_TRUE(builtAs(inn.plants, replay(793999 * plantDraws, 40)));
  EXPECT_TRUE(builtAs(kindList(inn, Kind::plant).back(), replay(0, 40)));
  const uint64_t herbivoresStart = 800000 * plantDraws;
  // 391000 is the 400000 herbivores less the 9000 living, and 3000 is the 4000 carnivores less the
  // 1000 living, each on top of the draws of the kinds built before.
  EXPECT_TRUE(builtAs(living.herbivores, replay(herbivoresStart + 391000 * herbivoreDraws, 200)));
  EXPECT_TRUE(builtAs(inn.herbivores, replay(herbivoresStart + 390999 * herbivoreDraws, 200)));
  const uint64_t carnivoresStart = herbivoresStart + 400000 * herbivoreDraws;
  EXPECT_TRUE(builtAs(living.carnivores, replay(carnivoresStart + 3000 * carnivoreDraws, 300)));
  EXPECT_TRUE(builtAs(carnivoreList(living).back(), replay(carnivoresStart + 3999 * carnivoreDraws, 300)));
  // The inn's all list: what is left of each kind, the last built first, carnivores in front.
  EXPECT_TRUE(builtAs(inn.all, replay(carnivoresStart + 2999 * carnivoreDraws, 300)));
}

TEST_F(SeededWorld, PaintsEveryLivingOrganismTheLaterOverTheEarlier) {
  std::vector<COLORREF> expected(usedCells, clearedColour);
  // A later organism in the all list overwrites an earlier one on a shared cell, so the expected
  // colour is the last one painted there.
  for (const Organism* o : allList(living))
    expected[cellIndex(o->x, o->y)] = isPlant(*o) ? plantColour : isHerbivore(*o) ? herbivoreColour : carnivoreColour;
  int32_t wrongOnWindow = 0, wrongOnBuffer = 0;
  // Mismatches are counted rather than asserted, so one wrong pixel does not hide the rest.
  for (int32_t x = 0; x < fieldWidth; ++x)
    for (int32_t y = 0; y < fieldHeight; ++y) {
      wrongOnWindow += windowPixel(x, y) != expected[cellIndex(x, y)];
      wrongOnBuffer += bufferPixel(x, y) != expected[cellIndex(x, y)];
    }
  EXPECT_EQ(wrongOnWindow, 0);
  EXPECT_EQ(wrongOnBuffer, 0);
  // The plants come last in the all list, so each shows at its place.
  for (const Organism* p : plantList(living)) ASSERT_EQ(bufferPixel(p->x, p->y), plantColour);
}

namespace {
using SeedingFailureTest = WorldTest;
}

TEST_F(SeedingFailureTest, NoGridStopsBeforeAnything) {
  int32_t* grid = nutrients;
  // The grid is put back right after the call, so the checks and the later tests have it again.
  nutrients = nullptr;
  const uint64_t before = platform::drawCount();
  const SeedResult result = seedWorld();
  nutrients = grid;
  EXPECT_EQ(result, SeedResult::noGrid);
  EXPECT_EQ(platform::drawCount(), before);
  EXPECT_EQ(inn.all, nullptr);
  EXPECT_EQ(living.all, nullptr);
}

TEST_F(SeedingFailureTest, NoMemoryStopsAtTheFailingBuilder) {
  struct Case {
    int64_t failingRequest;
    int32_t plants, herbivores;
    uint64_t draws;
  };
  // Each builder has made three draws when its memory request fails. Request 1 is the first plant;
  // request 5 comes after four plants; request 800002 is the second herbivore, after all plants
  // and one herbivore of 21 draws.
  const Case cases[] = {
      {1, 0, 0, 3},
      {5, 4, 0, 4 * plantDraws + 3},
      {800002, 800000, 1, 800000 * plantDraws + herbivoreDraws + 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "request " << c.failingRequest << " fails");
    freeAllOrganisms();
    habitat::testing::failOrganismMemoryAt(c.failingRequest);
    const uint64_t before = platform::drawCount();
    const SeedResult result = seedWorld();
    habitat::testing::failOrganismMemoryAt(0);
    EXPECT_EQ(result, SeedResult::noMemory);
    EXPECT_EQ(platform::drawCount() - before, c.draws);
    EXPECT_EQ(inn.plantCount, c.plants);
    EXPECT_EQ(inn.herbivoreCount, c.herbivores);
    EXPECT_EQ(inn.carnivoreCount, 0);
    EXPECT_EQ(living.all, nullptr);
    // What was built before the failure stays in the inn, and nothing becomes living.
    EXPECT_TRUE(populationsAreSound());
  }
}
