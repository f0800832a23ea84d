#include "habitat/feeding.h"

#include "display/drawing.h"
#include "habitat/nutrient_grid.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

namespace {

struct FeedingTest : WorldTest {
  // A plant on a cell that holds nothing, so that its own draw leaves its energy as given.
  Plant* starvedPlant(int32_t x, int32_t y, int32_t energy, Genome genes = organismGenome(1, 1, 1, 1)) {
    nutrients[cellIndex(x, y)] = 0;
    Plant* p = makeOrganism<Plant>(x, y, energy, genes);
    living.pushPlant(p);
    return p;
  }
  Herbivore* herbivore(int32_t x, int32_t y, int32_t energy = 0, Genome genes = organismGenome(1, 8, 1, 1)) {
    Herbivore* h = makeOrganism<Herbivore>(x, y, energy, genes);
    // Kind genes of 16 everywhere: a herbivore read through its own gene() would show it.
    h->kindGenome = {0xFFFFF, 20};
    living.pushHerbivore(h);
    return h;
  }
  Carnivore* carnivore(int32_t x, int32_t y, int32_t range, Genome genes = organismGenome(1, 8, 1, 1)) {
    Carnivore* c = makeOrganism<Carnivore>(x, y, 0, genes);
    c->kindGenome = carnivoreKindGenome(range);
    living.pushCarnivore(c);
    return c;
  }
};

struct Offset {
  int32_t dx, dy;
  bool eaten;
};

}  // namespace

TEST_F(FeedingTest, PlantsDrawTheirIntakeOrWhatTheCellHolds) {
  struct Case {
    int32_t cell, intake, energyAfter, cellAfter;
  };
  const Case cases[] = {{100, 5, 15, 95}, {5, 5, 15, 0}, {3, 5, 13, 0}, {0, 5, 10, 0}};
  for (const Case& c : cases) {
    freeAllOrganisms();
    nutrients[cellIndex(4, 7)] = c.cell;
    Plant* p = makeOrganism<Plant>(4, 7, 10, organismGenome(1, c.intake, 1, 1));
    living.pushPlant(p);
    feedAll(windowDC);
    EXPECT_EQ(p->energy, c.energyAfter) << "cell " << c.cell;
    EXPECT_EQ(nutrients[cellIndex(4, 7)], c.cellAfter) << "cell " << c.cell;
  }
}

TEST_F(FeedingTest, HerbivoresGrazeWithinSquaredDistanceTen) {
  const Offset offsets[] = {{3, 1, true},  {0, 3, true},  {-3, -1, true}, {1, -3, true}, {0, 0, true},
                            {2, 3, false}, {3, 2, false}, {-2, 3, false}, {0, 4, false}, {4, 0, false}};
  for (const Offset& o : offsets) {
    SCOPED_TRACE(testing::Message() << "offset (" << o.dx << ", " << o.dy << ")");
    freeAllOrganisms();
    Plant* p = starvedPlant(100 + o.dx, 100 + o.dy, 20);
    herbivore(100, 100);
    feedAll(windowDC);
    EXPECT_EQ(living.plantCount, o.eaten ? 0 : 1);
    EXPECT_EQ(inn.plants, o.eaten ? p : nullptr);
  }
}

TEST_F(FeedingTest, CarnivoresHuntWithinTheirRangeGene) {
  struct Case {
    int32_t range;
    Offset offset;
  };
  const Case cases[] = {{1, {0, 0, true}},   {1, {1, 0, true}},  {1, {0, -1, true}}, {1, {1, 1, false}},
                        {16, {4, 0, true}},  {16, {0, 4, true}}, {16, {2, 3, true}}, {16, {-3, 3, false}},
                        {16, {4, 1, false}}, {10, {3, 1, true}}, {9, {3, 1, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "range " << c.range << ", offset (" << c.offset.dx << ", " << c.offset.dy
                                    << ")");
    freeAllOrganisms();
    Herbivore* h = herbivore(200 + c.offset.dx, 300 + c.offset.dy);
    carnivore(200, 300, c.range);
    feedAll(windowDC);
    EXPECT_EQ(living.herbivoreCount, c.offset.eaten ? 0 : 1);
    EXPECT_EQ(inn.herbivores, c.offset.eaten ? h : nullptr);
  }
}

TEST_F(FeedingTest, NoReachAcrossTheWorldsEdges) {
  starvedPlant(899, 50, 20);
  starvedPlant(50, 0, 20);
  herbivore(0, 50);
  herbivore(50, 599);
  herbivore(899, 52);  // counts as near: (0, 2) on the raw coordinates
  feedAll(windowDC);
  EXPECT_EQ(living.plantCount, 1);
  EXPECT_EQ(living.plants->y, 0);
}

// The eater gains (intake * ((yield * E) / 8)) / 8 and its cell the rest of E.
TEST_F(FeedingTest, EatingSplitsThePreysEnergyWithTwoTruncatingDivisions) {
  struct Case {
    int32_t preyEnergy, preyYield, eaterIntake, gain, waste;
  };
  const Case cases[] = {{100, 5, 6, 46, 54}, {2, 5, 7, 0, 2},  {37, 8, 8, 37, 0}, {0, 8, 8, 0, 0},
                        {0, 3, 2, 0, 0},     {15, 1, 7, 0, 15}};  // one division by 64 would give the eater 1
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "energy " << c.preyEnergy << ", yield " << c.preyYield << ", intake "
                                    << c.eaterIntake);
    // A herbivore eats a plant.
    freeAllOrganisms();
    starvedPlant(10, 10, c.preyEnergy, organismGenome(1, 1, c.preyYield, 1));
    Herbivore* h = herbivore(11, 10, 5, organismGenome(1, c.eaterIntake, 1, 1));
    nutrients[cellIndex(11, 10)] = 100;
    feedAll(windowDC);
    EXPECT_EQ(h->energy, 5 + c.gain);
    EXPECT_EQ(nutrients[cellIndex(11, 10)], 100 + c.waste);
    EXPECT_EQ(nutrients[cellIndex(10, 10)], 0);  // the prey's cell gets nothing

    // A carnivore eats a herbivore that has nothing to graze.
    freeAllOrganisms();
    Herbivore* prey = herbivore(20, 20, c.preyEnergy, organismGenome(1, 1, c.preyYield, 1));
    Carnivore* eater = carnivore(20, 21, 1, organismGenome(1, c.eaterIntake, 1, 1));
    eater->energy = 5;
    nutrients[cellIndex(20, 21)] = 100;
    feedAll(windowDC);
    EXPECT_EQ(eater->energy, 5 + c.gain);
    EXPECT_EQ(nutrients[cellIndex(20, 21)], 100 + c.waste);
    EXPECT_EQ(prey->energy, c.preyEnergy);  // the eaten keep their fields
  }
}

TEST_F(FeedingTest, AnEatersCellAt14999TakesOneWasteOnly) {
  for (int32_t x : {30, 31, 32}) starvedPlant(x, 40, 16, organismGenome(1, 1, 4, 1));  // gain 8, waste 8 each
  Herbivore* h = herbivore(31, 41, 0, organismGenome(1, 8, 1, 1));
  nutrients[cellIndex(31, 41)] = 14999;
  feedAll(windowDC);
  EXPECT_EQ(h->energy, 3 * 8);
  EXPECT_EQ(nutrients[cellIndex(31, 41)], 14999 + 8);
  EXPECT_EQ(living.plantCount, 0);
}

TEST_F(FeedingTest, ASharedPreyGoesToTheFirstEaterInListOrder) {
  starvedPlant(50, 50, 16);
  Herbivore* later = herbivore(51, 50, 64);
  Herbivore* first = herbivore(49, 50);  // pushed last: the head of the list
  Carnivore* hunterLater = carnivore(53, 50, 4);
  Carnivore* hunterFirst = carnivore(52, 50, 4);
  feedAll(windowDC);
  EXPECT_EQ(first->energy, 2);  // yield 1, intake 8 of 16
  EXPECT_EQ(later->energy, 64);
  // Both hunters reach the later herbivore, neither the first one.
  EXPECT_EQ(hunterFirst->energy, 8);
  EXPECT_EQ(hunterLater->energy, 0);
  EXPECT_EQ(living.herbivores, first);
  EXPECT_EQ(living.herbivoreCount, 1);
  EXPECT_EQ(inn.herbivores, later);
}

TEST_F(FeedingTest, PhasesRunInOrderAndTheLastEatenHeadsTheInn) {
  // The plant draws 8 before it is eaten; the herbivore grazes it before it is hunted.
  nutrients[cellIndex(60, 60)] = 100;
  Plant* early = makeOrganism<Plant>(60, 60, 0, organismGenome(1, 8, 8, 1));
  living.pushPlant(early);
  Plant* late = starvedPlant(61, 61, 16, organismGenome(1, 1, 8, 1));  // the plant list's head
  Herbivore* h = herbivore(60, 61, 0, organismGenome(1, 8, 8, 1));
  Carnivore* c = carnivore(60, 62, 1, organismGenome(1, 8, 1, 1));
  feedAll(windowDC);
  EXPECT_EQ(inn.plants, early);
  EXPECT_EQ(inn.plants->nextPlant, late);
  EXPECT_EQ(h->energy, 16 + 8);
  EXPECT_EQ(c->energy, 24);
  EXPECT_EQ(inn.herbivores, h);
  EXPECT_EQ(inn.all, h);
  EXPECT_TRUE(populationsAreSound());
}

TEST_F(FeedingTest, EatenPixelsAreClearedOnWindowAndBuffer) {
  Plant* p = starvedPlant(70, 70, 0);
  Herbivore* h = herbivore(70, 71);
  Plant* survivor = starvedPlant(300, 300, 0);
  for (Organism* o : allList(living)) paintOrganism(windowDC, *o);
  feedAll(windowDC);
  EXPECT_EQ(windowPixel(p->x, p->y), clearedColour);
  EXPECT_EQ(bufferPixel(p->x, p->y), clearedColour);
  // The eater is repainted by its upkeep, not here; the uneaten keep their colour.
  EXPECT_EQ(windowPixel(h->x, h->y), herbivoreColour);
  EXPECT_EQ(bufferPixel(survivor->x, survivor->y), plantColour);
}
