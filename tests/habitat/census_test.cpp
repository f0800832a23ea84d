/*
 * Tests of takeCensus and joinNewborns. takeCensus walks living's all list, sets each kind's
 * count, maximum age and truncated mean age, and sets living.total. After joinNewborns, those
 * statistics include the newborns. The helpers read a kind's three statistics as one KindStats, so
 * each check compares them together.
 */
#include "habitat/census.h"

#include "habitat/breeding.h"
#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using CensusTest = WorldTest;

// The defaulted == and the operator<< below let EXPECT_EQ compare and print a kind's three
// statistics at once.
struct KindStats {
  int32_t count, maxAge, meanAge;
  bool operator==(const KindStats&) const = default;
};

std::ostream& operator<<(std::ostream& os, const KindStats& k) {
  return os << "{count " << k.count << ", max " << k.maxAge << ", mean " << k.meanAge << "}";
}

KindStats plantStats() { return {living.plantCount, living.plantMaxAge, living.plantMeanAge}; }
KindStats herbivoreStats() { return {living.herbivoreCount, living.herbivoreMaxAge, living.herbivoreMeanAge}; }
KindStats carnivoreStats() { return {living.carnivoreCount, living.carnivoreMaxAge, living.carnivoreMeanAge}; }

template <class T>
void addLiving(std::vector<int32_t> ages) {
  for (int32_t age : ages) {
    T* o = makeOrganism<T>(0, 0, 0);
    o->age = age;
    pushByKind(living, o);
  }
}

}  // namespace

TEST_F(CensusTest, CountsMaximaAndTruncatedMeansByKind) {
  addLiving<Plant>({1, 2});
  addLiving<Carnivore>({7});
  addLiving<Herbivore>({5, 9, 9, 2});
  living.plantMeanAge = 99;  // stale values are overwritten
  // Means truncate: plants give (1 + 2) / 2 = 1, and herbivores give (5 + 9 + 9 + 2) / 4 = 25 / 4
  // = 6.
  takeCensus();
  EXPECT_EQ(plantStats(), (KindStats{2, 2, 1}));
  EXPECT_EQ(herbivoreStats(), (KindStats{4, 9, 6}));
  EXPECT_EQ(carnivoreStats(), (KindStats{1, 7, 7}));
  EXPECT_EQ(living.total, 7);
}

TEST_F(CensusTest, AKindWithNoMemberHasMeanAgeZero) {
  addLiving<Plant>({4});
  living.herbivoreMeanAge = living.carnivoreMeanAge = 12;
  living.herbivoreMaxAge = 30;
  takeCensus();
  // An empty kind gets 0 for all three values, with no division by its zero count, and the stale
  // 12 and 30 are replaced.
  EXPECT_EQ(herbivoreStats(), (KindStats{0, 0, 0}));
  EXPECT_EQ(carnivoreStats(), (KindStats{0, 0, 0}));
  EXPECT_EQ(plantStats(), (KindStats{1, 4, 4}));
}

TEST_F(CensusTest, AgeSumsBeyond32BitsGiveTheTrueMean) {
  addLiving<Plant>({2147483647, 2147483647, 2147483646});
  addLiving<Herbivore>({1500000000, 1500000001});
  // The plant ages sum to 6442450940 and the herbivore ages to 3000000001, both above INT32_MAX.
  // The means still come out as 2147483646 and 1500000000, truncated as with unbounded sums.
  takeCensus();
  EXPECT_EQ(plantStats(), (KindStats{3, 2147483647, 2147483646}));
  EXPECT_EQ(herbivoreStats(), (KindStats{2, 1500000001, 1500000000}));
}

TEST_F(CensusTest, JoinedNewbornsCountFromTheAllList) {
  addLiving<Plant>({10, 20});
  for (int i = 0; i < 3; ++i) {
    Plant* child = makeOrganism<Plant>(0, 0, 0);  // age 1, as a birth leaves it
    newborns.pushPlant(child);
  }
  newborns.pushCarnivore(makeOrganism<Carnivore>(0, 0, 0));
  joinNewborns();
  // Ages 10, 20, 1, 1 and 1 give 33 / 5 = 6.
  EXPECT_EQ(plantStats(), (KindStats{5, 20, 6}));
  EXPECT_EQ(carnivoreStats(), (KindStats{1, 1, 1}));
  EXPECT_EQ(living.total, 6);
  EXPECT_TRUE(populationsAreSound());
}

TEST_F(CensusTest, KindListsAreNotConsulted) {
  // Two plants on the all list only: the census counts them, and the stale kind count goes.
  Plant* a = makeOrganism<Plant>(0, 0, 0);
  Plant* b = makeOrganism<Plant>(0, 0, 0);
  a->age = 3;
  b->age = 5;
  a->next = b;
  b->prev = a;
  living.all = a;
  living.plantCount = 9;
  // a and b are joined only by next and prev, with no kind list. The count of 2 and the mean of (3
  // + 5) / 2 = 4 show that the census read the all list and overwrote the stale 9.
  takeCensus();
  EXPECT_EQ(plantStats(), (KindStats{2, 5, 4}));
  EXPECT_EQ(living.total, 2);
}
