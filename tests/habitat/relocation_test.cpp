// Laying the living out in their lists' order: where the members go, that every one of them,
// and every organism that made room for them, is still itself, and that the world then does
// exactly what it would have done without the move.
#include "habitat/relocation.h"

#include "display/drawing.h"
#include "habitat/all_walk_order.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "habitat/walk_hint.h"
#include "habitat/walk_mode.h"
#include "platform/random.h"
#include "tests/habitat/world_digest.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

int32_t draw(int32_t n) { return platform::rand() % n; }

// Shuffles by the generator, so that a world is made again from its seed alone.
template <class T>
void shuffle(std::vector<T*>& v) {
  for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<std::size_t>(draw(int32_t(i)))]);
}

// Weights that no genome gives (birth leaves an animal's weights as its object had them), one
// set for each animal by its place in the inn as built.
void giveOwnWeights(Animal& a, int32_t n) {
  for (int32_t k = 0; k < 8; ++k) a.directionWeights[k] = (1 + (n * 7 + k * 3) % 29) / 37.0;
}

// The first blocks of each kind, as the builders handed them out.
struct FirstBlocks {
  const Plant* plant = nullptr;
  const Herbivore* herbivore = nullptr;
};

// A world in organism memory as seeding makes one: every organism built into the inn, kind
// after kind, then some of each kind moved into living in a drawn order, crowded into a square
// so that they eat, starve and breed. Living's lists then run over their kinds' memory in no
// order.
template <class T>
std::vector<T*> innMembers(T* head, T* T::*next) {
  std::vector<T*> v;
  for (T* m = head; m != nullptr; m = m->*next) v.push_back(m);
  return v;
}

template <class T>
void moveIntoLiving(std::vector<T*> members, std::size_t count, int32_t energyBound, void (Population::*unlink)(T*),
                    void (Population::*push)(T*)) {
  shuffle(members);
  for (std::size_t i = 0; i < count; ++i) {
    T* m = members[i];
    (inn.*unlink)(m);
    m->x = 300 + draw(30);
    m->y = 200 + draw(30);
    m->energy = 1 + draw(energyBound);
    m->age = 1 + draw(9);
    m->genome = organismGenome(1 + draw(8), 1 + draw(8), 1 + draw(8), 1 + draw(8));
    (living.*push)(m);
  }
}

FirstBlocks buildScrambledWorld(uint32_t seed) {
  emptyWorld();
  platform::srand(seed);
  FirstBlocks first;
  for (int32_t i = 0; i < 900; ++i) EXPECT_TRUE(inn.addNewPlant());
  for (int32_t i = 0; i < 240; ++i) EXPECT_TRUE(inn.addNewHerbivore());
  for (int32_t i = 0; i < 40; ++i) EXPECT_TRUE(inn.addNewCarnivore());
  std::vector<Plant*> plants = innMembers(inn.plants, &Plant::nextPlant);
  std::vector<Herbivore*> herbivores = innMembers(inn.herbivores, &Herbivore::nextOfKind);
  std::vector<Carnivore*> carnivores = innMembers(inn.carnivores, &Carnivore::nextOfKind);
  first.plant = plants.back();  // the inn's lists run from the last built
  first.herbivore = herbivores.back();
  for (std::size_t i = 0; i < herbivores.size(); ++i) giveOwnWeights(*herbivores[i], int32_t(i));
  for (std::size_t i = 0; i < carnivores.size(); ++i) giveOwnWeights(*carnivores[i], int32_t(1000 + i));
  moveIntoLiving(plants, 400, 60, &Population::unlinkPlant, &Population::pushPlant);
  moveIntoLiving(herbivores, 90, 400, &Population::unlinkHerbivore, &Population::pushHerbivore);
  moveIntoLiving(carnivores, 20, 2000, &Population::unlinkCarnivore, &Population::pushCarnivore);
  for (Organism* o = living.all; o != nullptr; o = o->next) paintOrganism(windowDC, *o);
  return first;
}

// What the world does from here on: a few generations, their console lines and draws.
WorldDigest runAndDigest(int32_t generations) {
  const uint64_t before = platform::drawCount();
  testing::internal::CaptureStdout();
  for (int32_t i = 0; i < generations; ++i) runGeneration();
  const std::string console = testing::internal::GetCapturedStdout();
  return digestWorld(console, platform::drawCount() - before);
}

bool rising(const std::vector<Organism*>& list) {
  for (std::size_t i = 1; i < list.size(); ++i)
    if (list[i - 1] >= list[i]) return false;
  return true;
}

// Each animal's weights, in list order.
std::vector<std::array<double, 8>> weightsInListOrder(const std::vector<Organism*>& list) {
  std::vector<std::array<double, 8>> weights;
  for (const Organism* o : list) {
    const auto& a = static_cast<const Animal&>(*o);
    weights.push_back(std::to_array(a.directionWeights));
  }
  return weights;
}

using Relocation = WorldTest;

}  // namespace

TEST_F(Relocation, LaysEachKindOutFromItsFirstBlockInListOrderAndEveryMemberStaysItself) {
  const FirstBlocks first = buildScrambledWorld(7);
  const std::vector<Organism*> plantsBefore = plantList(living);
  const std::vector<Organism*> herbivoresBefore = herbivoreList(living);
  ASSERT_FALSE(rising(plantsBefore));
  ASSERT_FALSE(rising(herbivoresBefore));
  const auto herbivoreWeights = weightsInListOrder(herbivoresBefore);
  const auto carnivoreWeights = weightsInListOrder(carnivoreList(living));
  const auto innWeights = weightsInListOrder(herbivoreList(inn));
  const uint32_t seedAfter = 99;
  platform::srand(seedAfter);  // each digest reads the generator's next number
  const WorldDigest before = digestWorld("", 0);

  layOutInWalkOrder();

  ASSERT_TRUE(populationsAreSound());
  const std::vector<Organism*> plants = plantList(living);
  const std::vector<Organism*> herbivores = herbivoreList(living);
  // Blocks lie their class's size apart (a multiple of the blocks' alignment).
  for (std::size_t i = 0; i < plants.size(); ++i) EXPECT_EQ(plants[i], first.plant + i) << "plant " << i;
  for (std::size_t i = 0; i < herbivores.size(); ++i)
    EXPECT_EQ(herbivores[i], first.herbivore + i) << "herbivore " << i;
  // Whole objects moved: the weights went with their animals, into living and out of the way.
  EXPECT_EQ(weightsInListOrder(herbivores), herbivoreWeights);
  EXPECT_EQ(weightsInListOrder(carnivoreList(living)), carnivoreWeights);
  EXPECT_EQ(weightsInListOrder(herbivoreList(inn)), innWeights);
  // Every list holds the same fields in the same order: the digest reads no address.
  platform::srand(seedAfter);
  const WorldDigest after = digestWorld("", 0);
  for (const auto& [part, value] : before) EXPECT_EQ(after.at(part), value) << part << " differs";
  // The next walks expect the new places.
  const auto expected = plantWalkHint.expectedPlants();
  ASSERT_EQ(expected.size(), plants.size());
  for (std::size_t i = 0; i < plants.size(); ++i) EXPECT_EQ(expected[i], plants[i]);
}

// Upkeep's order is only a hint, but after a relocation it should lead the walk to every member
// at its new place: renumbered when it held the all list as it stood, rebuilt from the list when
// it did not.
TEST_F(Relocation, LeavesTheUpkeepWalksOrderLeadingToTheNewPlaces) {
  enum class Order { asTheListStood, lastMemberMissing, aPlantForAHerbivore, empty };
  for (Order order : {Order::asTheListStood, Order::lastMemberMissing, Order::aPlantForAHerbivore, Order::empty}) {
    SCOPED_TRACE(static_cast<int>(order));
    buildScrambledWorld(11);
    std::vector<Organism*> before = allList(living);
    if (order == Order::lastMemberMissing) before.pop_back();
    if (order == Order::aPlantForAHerbivore) {
      const auto herbivore = std::find_if(before.begin(), before.end(), [](Organism* o) { return isHerbivore(*o); });
      ASSERT_NE(herbivore, before.end());
      *herbivore = living.plants;
    }
    if (order == Order::empty) before.clear();
    allWalkOrder.clear();
    for (const Organism* o : before) allWalkOrder.append(o);

    layOutInWalkOrder();

    const std::vector<Organism*> after = allList(living);
    allWalkOrder.start();
    for (std::size_t i = 0; i < after.size(); ++i) {
      ASSERT_TRUE(allWalkOrder.visit(after[i])) << "member " << i;
      EXPECT_EQ(allWalkOrder.ahead(1), i + 1 < after.size() ? after[i + 1] : nullptr) << "member " << i;
    }
  }
}

TEST_F(Relocation, ChangesNothingOfWhatTheWorldDoesAfterwards) {
  for (WalkMode mode : {WalkMode::plain, WalkMode::fast}) {
    SCOPED_TRACE(mode == WalkMode::plain ? "plain walks" : "fast paths");
    walkMode = mode;
    buildScrambledWorld(21);
    const WorldDigest stayed = runAndDigest(12);
    buildScrambledWorld(21);
    layOutInWalkOrder();
    const WorldDigest moved = runAndDigest(12);
    walkMode = WalkMode::fast;
    for (const auto& [part, value] : stayed) EXPECT_EQ(moved.at(part), value) << part << " differs";
    ASSERT_TRUE(populationsAreSound());
  }
}

TEST_F(Relocation, LeavesOrganismsOutsideOrganismMemoryWhereTheyAre) {
  for (int32_t i = 0; i < 5; ++i) living.pushPlant(makeOrganism<Plant>(10 + i, 10, 50));
  for (int32_t i = 0; i < 3; ++i) living.pushHerbivore(makeOrganism<Herbivore>(20 + i, 10, 50));
  const std::vector<Organism*> before = allList(living);
  layOutInWalkOrder();
  EXPECT_EQ(allList(living), before);
  EXPECT_TRUE(populationsAreSound());
}
