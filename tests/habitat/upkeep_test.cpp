/*
 * Tests the upkeep of a single organism and the kill it leads to. Upkeep takes the metabolism from
 * the energy, ages the organism and moves an animal, then either paints it or kills it. A kill
 * clears its pixel on the window and buffer, adds the genome's third gene to its nutrient cell and
 * pushes it onto the inn's lists.
 */
#include "habitat/upkeep.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

namespace {
using UpkeepTest = WorldTest;
}

TEST_F(UpkeepTest, DiesWhenTheMetabolismLeavesNoEnergy) {
  struct Case {
    int32_t energy, metabolism, energyAfter;
    bool dies;
  };
  // Death comes when energy less metabolism is zero or below, and the energy is not clamped: 0 - 1
  // leaves -1 and 3 - 8 leaves -5, while 6 - 5 = 1 survives.
  const Case cases[] = {{5, 5, 0, true}, {6, 5, 1, false}, {0, 1, -1, true}, {3, 8, -5, true}, {9, 8, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "energy " << c.energy << ", metabolism " << c.metabolism);
    freeAllOrganisms();
    // The third gene, 6, is what a death adds to the cell: 100 becomes 106.
    Plant* p = makeOrganism<Plant>(12, 34, c.energy, organismGenome(c.metabolism, 1, 6, 1));
    p->age = 7;
    living.pushPlant(p);
    nutrients[cellIndex(12, 34)] = 100;
    upkeep(windowDC, *p);
    EXPECT_EQ(p->energy, c.energyAfter);
    EXPECT_EQ(p->age, 8);  // a death's age includes its last generation
    EXPECT_EQ(living.plantCount, c.dies ? 0 : 1);
    EXPECT_EQ(inn.plantCount, c.dies ? 1 : 0);
    EXPECT_EQ(inn.all, c.dies ? p : nullptr);
    EXPECT_EQ(nutrients[cellIndex(12, 34)], c.dies ? 106 : 100);
    EXPECT_EQ(windowPixel(12, 34), c.dies ? clearedColour : plantColour);
    EXPECT_EQ(bufferPixel(12, 34), c.dies ? clearedColour : plantColour);
  }
}

TEST_F(UpkeepTest, AStarvingAnimalDiesAtItsNewPlace) {
  Herbivore* h = makeOrganism<Herbivore>(400, 300, 2, organismGenome(3, 1, 4, 1));
  living.pushHerbivore(h);
  paintOrganism(windowDC, *h);
  const int32_t before = nutrients[cellIndex(400, 300)];
  upkeep(windowDC, *h);
  // The move comes before the starvation check. The deposit of 4 lands at the new cell, the old
  // cell's nutrients stay as they were, and both pixels end cleared.
  ASSERT_TRUE(h->x != 400 || h->y != 300);
  EXPECT_EQ(windowPixel(400, 300), clearedColour);
  EXPECT_EQ(bufferPixel(400, 300), clearedColour);
  EXPECT_EQ(windowPixel(h->x, h->y), clearedColour);
  EXPECT_EQ(bufferPixel(h->x, h->y), clearedColour);
  EXPECT_EQ(nutrients[cellIndex(h->x, h->y)], 100 + 4);
  EXPECT_EQ(nutrients[cellIndex(400, 300)], before);
  EXPECT_EQ(inn.herbivores, h);
}

TEST_F(UpkeepTest, ALivingAnimalIsPaintedAtItsNewPlace) {
  Carnivore* c = makeOrganism<Carnivore>(10, 10, 50, organismGenome(1, 1, 1, 1));
  living.pushCarnivore(c);
  paintOrganism(windowDC, *c);
  upkeep(windowDC, *c);
  EXPECT_EQ(windowPixel(10, 10), clearedColour);
  EXPECT_EQ(windowPixel(c->x, c->y), carnivoreColour);
  EXPECT_EQ(bufferPixel(c->x, c->y), carnivoreColour);
  EXPECT_EQ(living.carnivores, c);
}

TEST_F(UpkeepTest, TheDeathDepositIgnoresTheCeiling) {
  // Cells below, at and far above 15000 all gain the full 8.
  for (int32_t cell : {14999, 15000, 40000}) {
    freeAllOrganisms();
    Plant* p = makeOrganism<Plant>(5, 5, 0, organismGenome(1, 1, 8, 1));
    living.pushPlant(p);
    nutrients[cellIndex(5, 5)] = cell;
    kill(windowDC, *p);
    EXPECT_EQ(nutrients[cellIndex(5, 5)], cell + 8);
  }
}

TEST_F(UpkeepTest, KillMovesEachKindToTheHeadOfTheInn) {
  Plant* p = makeOrganism<Plant>(1, 1, 0);
  Herbivore* h = makeOrganism<Herbivore>(2, 2, 0);
  Carnivore* c = makeOrganism<Carnivore>(3, 3, 0);
  living.pushPlant(p);
  living.pushHerbivore(h);
  living.pushCarnivore(c);
  Plant* resting = makeOrganism<Plant>(4, 4, 0);
  inn.pushPlant(resting);
  // Killing h, then p, then c puts each at the head of the inn's all list in turn, so the list
  // ends as c, p, h, with the plant rested earlier last.
  for (Organism* o : {static_cast<Organism*>(h), static_cast<Organism*>(p), static_cast<Organism*>(c)}) {
    kill(windowDC, *o);
    EXPECT_EQ(inn.all, o);
  }
  EXPECT_EQ(living.all, nullptr);
  EXPECT_EQ(inn.plants, p);
  EXPECT_EQ(p->nextPlant, resting);
  EXPECT_EQ(inn.herbivores, h);
  EXPECT_EQ(inn.carnivores, c);
  EXPECT_EQ(inn.plantCount, 2);
  EXPECT_EQ(allList(inn), (std::vector<Organism*>{c, p, h, resting}));
  EXPECT_TRUE(populationsAreSound());
}

TEST_F(UpkeepTest, KillIfStarvedSparesTheFedAndNoOne) {
  Plant* p = makeOrganism<Plant>(8, 8, 1, organismGenome(1, 1, 8, 1));
  living.pushPlant(p);
  paintOrganism(windowDC, *p);
  // A null pointer is skipped, and energy 1 counts as fed, so neither the cell nor the pixel
  // changes; only energy 0 sends the plant to the inn.
  killIfStarved(windowDC, nullptr);
  killIfStarved(windowDC, p);
  EXPECT_EQ(living.plants, p);
  EXPECT_EQ(nutrients[cellIndex(8, 8)], 100);
  EXPECT_EQ(windowPixel(8, 8), plantColour);
  p->energy = 0;
  killIfStarved(windowDC, p);
  EXPECT_EQ(inn.plants, p);
}
