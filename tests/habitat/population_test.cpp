/*
 * Checks the intrusive lists a Population keeps: one list of all members through next and prev,
 * and one list per kind. Plants link through nextPlant and prevPlant, animals through nextOfKind.
 * A push puts a member at the head of both lists, an unlink splices it out of both, and the
 * per-kind counts follow each change. The builders draw a position and energy, take a block from
 * organism memory and then construct and push the organism; a failed block leaves the population
 * unchanged.
 */
#include "habitat/population.h"
#include "habitat/organism_memory.h"
#include "habitat/organism_memory_testing.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Organisms owned by the test; populations never free theirs.
struct PopulationTest : testing::Test {
  // Hands out organisms that the fixture owns, so the population only links them and they are
  // freed with the fixture.
  template <class T>
  T* make() {
    auto o = std::make_unique<T>(0, 0, 0, 1);
    T* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  }
  std::vector<std::unique_ptr<Organism>> owned;
  Population pop;
};

// Follows next from the head until it reaches null.
std::vector<Organism*> allList(const Population& p) {
  std::vector<Organism*> v;
  for (Organism* o = p.all; o != nullptr; o = o->next) v.push_back(o);
  return v;
}

std::vector<Organism*> plantList(const Population& p) {
  std::vector<Organism*> v;
  for (Plant* o = p.plants; o != nullptr; o = o->nextPlant) v.push_back(o);
  return v;
}

}  // namespace

TEST_F(PopulationTest, PushIntoEmptyMakesTheOnlyMember) {
  Plant* p = make<Plant>();
  p->next = p->prev = p;  // stale links are overwritten
  pop.pushPlant(p);
  EXPECT_EQ(pop.all, p);
  EXPECT_EQ(pop.plants, p);
  EXPECT_EQ(p->next, nullptr);
  EXPECT_EQ(p->prev, nullptr);
  EXPECT_EQ(p->nextPlant, nullptr);
  EXPECT_EQ(p->prevPlant, nullptr);
  EXPECT_EQ(pop.plantCount, 1);
  // A push changes only the count of its kind; total stays 0.
  EXPECT_EQ(pop.total, 0);
}

TEST_F(PopulationTest, UnlinkHeadInnerLastAndOnly) {
  Plant* a = make<Plant>();
  Plant* b = make<Plant>();
  Plant* c = make<Plant>();
  pop.pushPlant(a);
  pop.pushPlant(b);
  pop.pushPlant(c);    // lists: c b a
  pop.unlinkPlant(b);  // inner
  EXPECT_EQ(plantList(pop), (std::vector<Organism*>{c, a}));
  EXPECT_EQ(a->prevPlant, c);
  EXPECT_EQ(a->prev, c);
  EXPECT_EQ(b->next, a);  // the unlinked keep their links
  EXPECT_EQ(b->prevPlant, c);
  pop.unlinkPlant(c);  // head
  EXPECT_EQ(pop.plants, a);
  EXPECT_EQ(pop.all, a);
  EXPECT_EQ(a->prevPlant, nullptr);
  EXPECT_EQ(a->prev, nullptr);
  pop.pushPlant(c);
  pop.unlinkPlant(a);  // last
  EXPECT_EQ(pop.plants, c);
  EXPECT_EQ(c->nextPlant, nullptr);
  EXPECT_EQ(c->next, nullptr);
  pop.unlinkPlant(c);  // only
  EXPECT_EQ(pop.plants, nullptr);
  EXPECT_EQ(pop.all, nullptr);
  EXPECT_EQ(pop.plantCount, 0);
}

TEST_F(PopulationTest, KindListsAndAllListStayInStep) {
  Plant* p1 = make<Plant>();
  Plant* p2 = make<Plant>();
  Herbivore* h = make<Herbivore>();
  Carnivore* c = make<Carnivore>();
  pop.pushPlant(p1);
  pop.pushPlant(p2);
  pop.pushHerbivore(h);
  pop.unlinkPlant(p2);
  EXPECT_EQ(pop.plants, p1);
  EXPECT_EQ(pop.all, h);
  // Unlinking p2, which headed both lists, lifts it out of the all list too, leaving h linked
  // straight to p1.
  EXPECT_EQ(h->next, p1);
  EXPECT_EQ(p1->prev, h);
  pop.pushCarnivore(c);
  EXPECT_EQ(allList(pop), (std::vector<Organism*>{c, h, p1}));
  EXPECT_EQ(pop.herbivores, h);
  EXPECT_EQ(pop.carnivores, c);
  EXPECT_EQ(pop.carnivoreCount + pop.herbivoreCount + pop.plantCount, 3);

  Population other;
  // Moving a member between populations is an unlink followed by a push, and the push clears the
  // links it still held.
  pop.unlinkHerbivore(h);
  other.pushHerbivore(h);
  EXPECT_EQ(allList(pop), (std::vector<Organism*>{c, p1}));
  EXPECT_EQ(other.herbivores, h);
  EXPECT_EQ(h->next, nullptr);
  EXPECT_EQ(h->nextOfKind, nullptr);
  EXPECT_EQ(pop.herbivoreCount, 0);
  EXPECT_EQ(other.herbivoreCount, 1);
}

TEST(PopulationBuilders, DrawPositionEnergyThenGenes) {
  struct Case {
    bool (Population::*add)();
    uint64_t draws;
  };
  const Case cases[] = {
      {&Population::addNewPlant, 10}, {&Population::addNewHerbivore, 21}, {&Population::addNewCarnivore, 22}};
  for (const Case& c : cases) {
    Population pop;
    platform::srand(77);
    // Replaying the same seed gives the builder's first two draws: x below 900, then y below 600.
    const int x = platform::rand() % 900, y = platform::rand() % 600;
    platform::srand(77);
    uint64_t before = platform::drawCount();
    ASSERT_TRUE((pop.*c.add)());
    // 10, 21 and 22 are the constructors' 7, 18 and 19 gene draws plus three draws for position
    // and energy.
    EXPECT_EQ(platform::drawCount() - before, c.draws);
    EXPECT_EQ(pop.all->x, x);
    EXPECT_EQ(pop.all->y, y);
    EXPECT_EQ(pop.all->age, 1);
    // Releases organism memory so that the next case starts without it.
    habitat::testing::releaseOrganismMemory();
  }
}

TEST(PopulationBuilders, LastBuiltIsTheHead) {
  Population pop;
  platform::srand(3);
  std::vector<Organism*> built;
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(pop.addNewPlant());
    built.push_back(pop.plants);
    const Organism* p = pop.plants;
    ASSERT_TRUE(p->x >= 0 && p->x < 900 && p->y >= 0 && p->y < 600);
    ASSERT_TRUE(p->energy >= 0 && p->energy < 40);
  }
  EXPECT_EQ(pop.plants, built.back());
  // Each new member goes to the head, so the first one built ends up last in the all list.
  EXPECT_EQ(allList(pop).back(), built.front());
  EXPECT_EQ(pop.plantCount, 1000);
  EXPECT_EQ(pop.total, 0);
  habitat::testing::releaseOrganismMemory();
}

TEST(PopulationBuilders, FailedAllocationChangesNothing) {
  Population pop;
  platform::srand(3);
  ASSERT_TRUE(pop.addNewHerbivore());
  habitat::testing::failOrganismMemoryAt(2);
  // The injected failure lets this herbivore have its block, but the carnivore that follows gets
  // none.
  EXPECT_TRUE(pop.addNewHerbivore());
  uint64_t before = platform::drawCount();
  EXPECT_FALSE(pop.addNewCarnivore());
  EXPECT_EQ(platform::drawCount() - before, 3u);  // position and energy are drawn first
  EXPECT_FALSE(pop.addNewPlant());                // stays failed
  // Zero turns the injected failure off.
  habitat::testing::failOrganismMemoryAt(0);
  EXPECT_EQ(pop.herbivoreCount, 2);
  EXPECT_EQ(pop.carnivoreCount, 0);
  EXPECT_EQ(pop.plantCount, 0);
  // The failed builders linked nothing, so the carnivore list is still empty.
  EXPECT_EQ(pop.carnivores, nullptr);
  habitat::testing::releaseOrganismMemory();
}
