/*
 * Tests of breedAll on the shared living, inn and newborns populations that WorldTest sets up.
 * Each birth reuses a resting organism from the inn. ScriptedDraws fixes, in order, the draws a
 * birth takes: the partner walk, two placement offsets, one crossover cut per genome, then the
 * kind's mutation draws. The tests can therefore check both the outcome and platform::drawCount.
 * They cover the energy and maturity a parent needs, the partner walk, the split of energy among
 * parent, child and cell, wrapped placement, mutation by kind, and a pass that stops when the inn
 * runs out of a kind.
 */
#include "habitat/breeding.h"

#include "habitat/nutrient_grid.h"
#include "platform/random.h"
#include "platform/random_testing.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using BreedingTest = WorldTest;

// Returns the kind's breeding threshold; the trailing return is reached only for a value outside
// the three enumerators.
int32_t breedEnergy(Kind kind) {
  switch (kind) {
    case Kind::plant: return plantBreedEnergy;
    case Kind::herbivore: return herbivoreBreedEnergy;
    case Kind::carnivore: return carnivoreBreedEnergy;
  }
  return 0;
}

const char* name(Kind kind) {
  switch (kind) {
    case Kind::plant: return "plant";
    case Kind::herbivore: return "herbivore";
    case Kind::carnivore: return "carnivore";
  }
  return "";
}

// The draws of one birth whose partner walk stops at its first draw, with the given raw offset
// draws, every crossover cut at 0 (the child takes the parent's bits) and no mutation.
std::vector<int> quietBirth(Kind kind, int dxDraw = 0, int dyDraw = 0) {
  // Plants take seven draws (two cuts, then 20 and 50, which flip nothing in MutationDrawsByKind),
  // herbivores seven (three cuts and 50), and carnivores eight (three cuts, 51 and 1). Two plant
  // births thus take the 14 draws counted in AKindWithOneLivingMemberNeitherBreedsNorDraws.
  switch (kind) {
    case Kind::plant: return {0, dxDraw, dyDraw, 0, 0, 20, 50};
    case Kind::herbivore: return {0, dxDraw, dyDraw, 0, 0, 0, 50};
    case Kind::carnivore: return {0, dxDraw, dyDraw, 0, 0, 0, 51, 1};
  }
  return {};
}

void append(platform::testing::ScriptedDraws& script, const std::vector<int>& draws) {
  for (int d : draws) script.append(d);
}

// A living organism of the kind; the last one made heads living's lists.
Organism* addLiving(Kind kind, int32_t x, int32_t y, int32_t energy, int32_t age = 1,
                    Genome genes = organismGenome(1, 1, 1, 1)) {
  Organism* o = makeOfKind(kind, x, y, energy, genes);
  o->age = age;
  pushByKind(living, o);
  return o;
}

// Resting organisms are built at (0, 0) with energy 0; a birth overwrites these, as
// TheChildIsTheInnsHeadRenewed checks.
Organism* addResting(Kind kind) {
  Organism* o = makeOfKind(kind, 0, 0, 0);
  pushByKind(inn, o);
  return o;
}

constexpr Kind allKinds[] = {Kind::carnivore, Kind::herbivore, Kind::plant};

}  // namespace

TEST_F(BreedingTest, ParentsNeedTheirKindsEnergyAndTheirMaturity) {
  struct Case {
    int32_t energyBelowThreshold, ageBelowMaturity;
    bool breeds;
  };
  // Each case shortens the parent's energy or age by the given amount: one short of the threshold
  // or of maturity 3 blocks the birth, while a surplus of 5 in both still breeds.
  const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {-5, -5, true}};
  for (Kind kind : allKinds)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << name(kind) << ", energy " << breedEnergy(kind) - c.energyBelowThreshold
                                      << ", age " << 3 - c.ageBelowMaturity << ", maturity 3");
      freeAllOrganisms();
      addLiving(kind, 5, 5, 0);  // a partner that cannot breed itself
      Organism* parent = addLiving(kind, 10, 10, breedEnergy(kind) - c.energyBelowThreshold, 3 - c.ageBelowMaturity,
                                   organismGenome(1, 1, 1, 3));
      addResting(kind);
      const int32_t energyBefore = parent->energy;
      breedAll();
      // A birth adds one organism to living and takes the single resting member from the inn, and
      // the parent keeps half its energy.
      EXPECT_EQ(kindCount(living, kind), c.breeds ? 3 : 2);
      EXPECT_EQ(parent->energy, c.breeds ? energyBefore / 2 : energyBefore);
      EXPECT_EQ(kindCount(inn, kind), c.breeds ? 0 : 1);
    }
}

TEST_F(BreedingTest, AKindWithOneLivingMemberNeitherBreedsNorDraws) {
  Organism* lone = addLiving(Kind::carnivore, 1, 1, 5000, 10);
  addResting(Kind::carnivore);
  living.total = 77;  // a pass without newborns runs no census
  uint64_t before = platform::drawCount();
  breedAll();
  EXPECT_EQ(platform::drawCount(), before);
  EXPECT_EQ(lone->energy, 5000);
  EXPECT_EQ(living.total, 77);

  // The later sections still run.
  addLiving(Kind::plant, 100, 100, 8, 1);
  addLiving(Kind::plant, 200, 200, 8, 1);
  addResting(Kind::plant);
  addResting(Kind::plant);
  platform::testing::ScriptedDraws script;
  append(script, quietBirth(Kind::plant));
  append(script, quietBirth(Kind::plant));
  before = platform::drawCount();
  breedAll();
  // Two plant births of seven draws each; the lone carnivore still takes none and keeps its 5000.
  EXPECT_EQ(platform::drawCount() - before, 14u);
  EXPECT_EQ(living.plantCount, 4);
  EXPECT_EQ(living.carnivoreCount, 1);
  EXPECT_EQ(lone->energy, 5000);
}

// Two plants, the cursor on the head A. A walk stops on the head only at a first draw of 0;
// once the cursor has left the head, a step from the last member leads to the second.
TEST_F(BreedingTest, PartnerWalkOfTwoMembers) {
  struct Case {
    std::vector<int> walkOfA, walkOfB;
    uint32_t childOfA, childOfB;
  };
  // Genome cut at 11: the parent gives bit 11, the partner bits 0..10.
  const Case cases[] = {
      {{0}, {0}, 0xA5C, 0x25C},        // both partners are A
      {{1, 1}, {1, 0}, 0xDA3, 0x5A3},  // both partners are B
      {{0}, {1, 1}, 0xA5C, 0x5A3},     // A with itself; B's walk moves the cursor on to B
      {{3, 2}, {5, 3}, 0xDA3, 0x5A3},  // only the remainders by two count
  };
  // Worked case: A is 0xA5C with bit 11 set and B is 0x5A3 with bit 11 clear. A bred with B gives
  // 0x800 plus B's low eleven bits, 0xDA3; B bred with A gives A's low eleven bits, 0x25C.
  for (const Case& c : cases) {
    freeAllOrganisms();
    // Old enough for any maturity gene of these genomes.
    Organism* b = addLiving(Kind::plant, 300, 300, 8, 8);
    Organism* a = addLiving(Kind::plant, 100, 100, 8, 8);
    a->genome.bits = 0xA5C;
    b->genome.bits = 0x5A3;
    addResting(Kind::plant);
    addResting(Kind::plant);
    platform::testing::ScriptedDraws script;
    for (const std::vector<int>& walk : {c.walkOfA, c.walkOfB}) {
      append(script, walk);
      // After each walk come two offset draws of 0, the cuts 11 and 0, and the mutation draws 20
      // and 50, which flip nothing: six draws per birth, twelve for both.
      append(script, {0, 0, 11, 0, 20, 50});
    }
    const uint64_t before = platform::drawCount();
    breedAll();
    EXPECT_EQ(platform::drawCount() - before, c.walkOfA.size() + c.walkOfB.size() + 12);
    // The children follow the earlier members, the last-born first.
    const std::vector<Organism*> plants = plantList(living);
    ASSERT_EQ(plants.size(), 4u);
    EXPECT_EQ(plants[0], a);
    EXPECT_EQ(plants[1], b);
    // B's child was born last and sits before A's child, so A's child is the fourth plant.
    EXPECT_EQ(plants[3]->genome.bits, c.childOfA);
    EXPECT_EQ(plants[2]->genome.bits, c.childOfB);
    EXPECT_EQ(allList(living), plants);
  }
}

TEST_F(BreedingTest, ParentKeepsAHalfChildGetsAThirdCellASixthUnderTheCeiling) {
  struct Case {
    Kind kind;
    int32_t energy, kept, given, deposited;
  };
  // Each share is taken from the parent's starting energy and truncated: 47 gives 47/2 = 23 kept,
  // 47/3 = 15 to the child and 47/6 = 7 to the cell.
  const Case cases[] = {{Kind::carnivore, 1024, 512, 341, 170},
                        {Kind::herbivore, 64, 32, 21, 10},
                        {Kind::plant, 8, 4, 2, 1},
                        {Kind::plant, 47, 23, 15, 7}};
  for (const Case& c : cases)
    for (int32_t cell : {100, 14999, 15000}) {
      SCOPED_TRACE(testing::Message() << name(c.kind) << ", energy " << c.energy << ", cell " << cell);
      freeAllOrganisms();
      addLiving(c.kind, 5, 5, 0);
      Organism* parent = addLiving(c.kind, 400, 300, c.energy);
      Organism* child = addResting(c.kind);
      nutrients[cellIndex(400, 300)] = cell;
      breedAll();
      EXPECT_EQ(parent->energy, c.kept);
      EXPECT_EQ(child->energy, c.given);
      // The cell takes the deposit only while it is under 15000, so 14999 can end above that
      // ceiling (14999 + 7 = 15006) while 15000 stays as it is.
      EXPECT_EQ(nutrients[cellIndex(400, 300)], cell < 15000 ? cell + c.deposited : cell);
    }
}

TEST_F(BreedingTest, ChildrenArePlacedAroundTheParentWrappingAtTheEdges) {
  struct Case {
    Kind kind;
    int32_t px, py, dxDraw, dyDraw, cx, cy;
  };
  const Case cases[] = {
      {Kind::carnivore, 899, 599, 7, 7, 0, 0},     {Kind::carnivore, 0, 0, 0, 0, 894, 594},
      {Kind::carnivore, 899, 599, 10, 10, 3, 3},   {Kind::carnivore, 450, 300, 5, 6, 449, 300},
      {Kind::herbivore, 899, 599, 6, 6, 1, 1},     {Kind::herbivore, 0, 0, 0, 0, 896, 596},
      {Kind::herbivore, 897, 597, 6, 6, 899, 599}, {Kind::plant, 899, 599, 22, 22, 9, 9},
      {Kind::plant, 0, 0, 0, 0, 888, 588},         {Kind::plant, 12, 12, 0, 0, 0, 0},
      {Kind::plant, 889, 589, 22, 22, 899, 599},
  };
  // In these cases the offset is the raw draw minus 6 for carnivores, minus 4 for herbivores and
  // minus 12 for plants, wrapped into 900 by 600. A carnivore at (899, 599) with draw 10 moves +4
  // to 903, which wraps to 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << name(c.kind) << " at (" << c.px << ", " << c.py << ")");
    freeAllOrganisms();
    addLiving(c.kind, 5, 5, 0);
    addLiving(c.kind, c.px, c.py, breedEnergy(c.kind));
    Organism* child = addResting(c.kind);
    platform::testing::ScriptedDraws script;
    append(script, quietBirth(c.kind, c.dxDraw, c.dyDraw));
    breedAll();
    EXPECT_EQ(child->x, c.cx);
    EXPECT_EQ(child->y, c.cy);
    // A remaining() of 0 shows that the birth took exactly the quietBirth draws.
    EXPECT_EQ(script.remaining(), 0u);
  }
}

// A parent that is its own partner passes its bits on; then the kind's mutation draws decide.
TEST_F(BreedingTest, MutationDrawsByKind) {
  struct Case {
    Kind kind;
    std::vector<int> mutationDraws;
    uint32_t genomeFlip, animalFlip, kindFlip, plantFlip;
  };
  const Case cases[] = {
      {Kind::carnivore, {50, 5, 1}, 0, 1u << 5, 0, 0},
      {Kind::carnivore, {51, 0, 23}, 0, 0, 1u << 23, 0},  // a bit of all 24
      {Kind::carnivore, {999, 1}, 0, 0, 0, 0},
      {Kind::carnivore, {0, 26, 0, 7}, 0, 1u << 26, 1u << 7, 0},
      {Kind::herbivore, {49, 26, 19}, 0, 1u << 26, 1u << 19, 0},
      {Kind::herbivore, {50}, 0, 0, 0, 0},
      {Kind::plant, {19, 11, 49, 8}, 1u << 11, 0, 0, 1u << 8},
      {Kind::plant, {20, 50}, 0, 0, 0, 0},
      {Kind::plant, {0, 3, 999}, 1u << 3, 0, 0, 0},
  };
  // The cases show the thresholds. A plant's first draw under 20 flips the genome bit named by the
  // next draw, and a later draw under 50 flips the plant-genome bit after it. A herbivore's draw
  // under 50 flips an animal bit and a kind bit. A carnivore's draw of at most 50 flips an animal
  // bit, and a later draw of 0 flips a kind bit.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << name(c.kind) << ", first mutation draw " << c.mutationDraws[0]);
    freeAllOrganisms();
    addLiving(c.kind, 5, 5, 0);
    Organism* parent = addLiving(c.kind, 50, 50, breedEnergy(c.kind), 8);
    parent->genome.bits = 0x6B1;
    Organism* child = addResting(c.kind);
    double weightsBefore[8] = {};
    // Only animals have direction weights; they are copied before the birth so the test can check
    // that the birth leaves them untouched.
    if (auto* animal = dynamic_cast<Animal*>(child)) std::copy_n(animal->directionWeights, 8, weightsBefore);

    platform::testing::ScriptedDraws script{0, 3, 3};  // partner: the parent itself; offsets
    const int cuts = c.kind == Kind::plant ? 2 : 3;
    // The cut draws 5, 6 and 7 cannot change any bits, because parent and partner are the same
    // organism.
    for (int i = 0; i < cuts; ++i) script.append(5 + i);
    append(script, c.mutationDraws);
    const uint64_t before = platform::drawCount();
    breedAll();
    // Three draws for walk and offsets, one per cut, then exactly the listed mutation draws; a
    // mutation draw left over or missing would change this count.
    EXPECT_EQ(platform::drawCount() - before, 3u + cuts + c.mutationDraws.size());

    EXPECT_EQ(child->genome.bits, parent->genome.bits ^ c.genomeFlip);
    EXPECT_EQ(child->genome.length, 12);
    if (c.kind == Kind::plant) {
      auto& p = static_cast<Plant&>(*parent);
      auto& k = static_cast<Plant&>(*child);
      EXPECT_EQ(k.plantGenome.bits, p.plantGenome.bits ^ c.plantFlip);
      EXPECT_EQ(k.plantGenome.length, 9);
      continue;
    }
    auto& pa = static_cast<Animal&>(*parent);
    auto& ka = static_cast<Animal&>(*child);
    EXPECT_EQ(ka.animalGenome.bits, pa.animalGenome.bits ^ c.animalFlip);
    EXPECT_EQ(ka.animalGenome.length, 27);
    // The directions stay weighted as when the child was built.
    EXPECT_TRUE(std::equal(weightsBefore, weightsBefore + 8, ka.directionWeights));
    const Genome& parentKind = c.kind == Kind::carnivore ? static_cast<Carnivore&>(*parent).kindGenome
                                                         : static_cast<Herbivore&>(*parent).kindGenome;
    const Genome& childKind = c.kind == Kind::carnivore ? static_cast<Carnivore&>(*child).kindGenome
                                                        : static_cast<Herbivore&>(*child).kindGenome;
    EXPECT_EQ(childKind.bits, parentKind.bits ^ c.kindFlip);
    EXPECT_EQ(childKind.length, c.kind == Kind::carnivore ? 24 : 20);
  }
}

// The child pushed last heads the inn and is the one reused. Its age of 300 and energy of -4 must
// be reset to 1 and to 100/3 = 33, and the inn's head falls back to older.
TEST_F(BreedingTest, TheChildIsTheInnsHeadRenewed) {
  Organism* partner = addLiving(Kind::herbivore, 5, 5, 0);
  Organism* parent = addLiving(Kind::herbivore, 60, 70, 100, 4);
  Organism* older = addResting(Kind::herbivore);
  Organism* child = addResting(Kind::herbivore);  // entered the inn last
  child->age = 300;
  child->energy = -4;
  breedAll();
  EXPECT_EQ(inn.herbivores, older);
  EXPECT_EQ(child->age, 1);
  EXPECT_EQ(child->energy, 33);
  EXPECT_LE(std::abs(child->x - 60), 4);
  EXPECT_LE(std::abs(child->y - 70), 4);
  // The child ends at the tail of living's all list, newborns is empty again, and a total of 3
  // shows that a census counted it.
  EXPECT_EQ(allList(living), (std::vector<Organism*>{parent, partner, child}));
  EXPECT_EQ(newborns.all, nullptr);
  EXPECT_EQ(newborns.herbivoreCount, 0);
  EXPECT_EQ(living.total, 3);
  EXPECT_TRUE(populationsAreSound());
}

TEST_F(BreedingTest, AnExhaustedInnEndsThePassAndItsChildrenWait) {
  Organism* c1 = addLiving(Kind::carnivore, 10, 10, 1024);
  Organism* c2 = addLiving(Kind::carnivore, 20, 20, 1024);
  Organism* h1 = addLiving(Kind::herbivore, 30, 30, 64);
  Organism* h2 = addLiving(Kind::herbivore, 40, 40, 64);
  Organism* p1 = addLiving(Kind::plant, 50, 50, 8);
  Organism* p2 = addLiving(Kind::plant, 60, 60, 8);
  Organism* k1 = addResting(Kind::carnivore);
  Organism* k2 = addResting(Kind::carnivore);
  addResting(Kind::plant);
  addResting(Kind::plant);
  living.total = 6;
  living.plantMeanAge = 5;
  const std::vector<Organism*> livingBefore = allList(living);

  // Both carnivores breed on the scripted quietBirth draws; the herbivore pass takes three draws
  // and then finds no resting herbivore. That gives 8 + 8 + 3 = 19 draws, and the plants are never
  // reached.
  platform::testing::ScriptedDraws script;
  append(script, quietBirth(Kind::carnivore));
  append(script, quietBirth(Kind::carnivore));
  append(script, {0, 1, 2});  // the herbivore's walk and offsets are spent before the inn is seen
  const uint64_t before = platform::drawCount();
  testing::internal::CaptureStdout();
  breedAll();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "no herbivores left at the inn\n");
  EXPECT_EQ(platform::drawCount() - before, 19u);

  // The children of the cut-short pass wait in newborns. Living, total and the stale plantMeanAge
  // of 5 show no join and no census, and the herbivore parents keep their full 64.
  EXPECT_EQ(allList(living), livingBefore);
  EXPECT_EQ(living.carnivoreCount, 2);
  EXPECT_EQ(living.total, 6);
  EXPECT_EQ(living.plantMeanAge, 5);
  // The carnivore parents are halved although their children are not yet living.
  EXPECT_EQ(c1->energy, 512);
  EXPECT_EQ(c2->energy, 512);
  for (Organism* o : {h1, h2}) EXPECT_EQ(o->energy, 64);
  for (Organism* o : {p1, p2}) EXPECT_EQ(o->energy, 8);
  EXPECT_EQ(inn.plantCount, 2);
  // k2 headed the inn, so the first birth (of c2, living's head) took it.
  EXPECT_EQ(allList(newborns), (std::vector<Organism*>{k1, k2}));
  EXPECT_TRUE(populationsAreSound());

  // Both carnivore parents die; the next pass has no births of its own but completes.
  for (Organism* o : {c1, c2}) {
    living.unlinkCarnivore(static_cast<Carnivore*>(o));
    inn.pushCarnivore(static_cast<Carnivore*>(o));
  }
  // With every energy at 0 and no carnivore left to breed, the next pass still joins the waiting
  // k1 and k2 to the end of living and takes a census: total 6, and plantMeanAge 1 from the two
  // plants of age 1.
  for (Organism* o : allList(living)) o->energy = 0;
  breedAll();
  EXPECT_EQ(carnivoreList(living), (std::vector<Organism*>{k1, k2}));
  EXPECT_EQ(allList(living), (std::vector<Organism*>{p2, p1, h2, h1, k1, k2}));
  EXPECT_EQ(living.carnivoreCount, 2);
  EXPECT_EQ(living.total, 6);
  EXPECT_EQ(living.plantMeanAge, 1);
  EXPECT_EQ(newborns.all, nullptr);
  EXPECT_TRUE(populationsAreSound());
}
