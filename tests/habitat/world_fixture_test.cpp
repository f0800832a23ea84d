#include "tests/habitat/world_fixture.h"

#include <gtest/gtest.h>

namespace {
using SoundnessCheck = WorldTest;
}

// The check that the longer runs lean on must see the faults it names.
TEST_F(SoundnessCheck, SeesBrokenCountsListsAndPositions) {
  Plant* p = makeOrganism<Plant>(1, 1, 0);
  Plant* q = makeOrganism<Plant>(2, 2, 0);
  Herbivore* h = makeOrganism<Herbivore>(3, 3, 0);
  living.pushPlant(p);
  living.pushPlant(q);
  living.pushHerbivore(h);
  EXPECT_TRUE(populationsAreSound());

  living.plantCount = 3;
  EXPECT_FALSE(populationsAreSound());
  living.plantCount = 2;

  h->x = 900;
  EXPECT_FALSE(populationsAreSound());
  h->x = 3;

  q->nextPlant = nullptr;  // p stays in the all list only
  living.plantCount = 1;
  EXPECT_FALSE(populationsAreSound());
  q->nextPlant = p;
  living.plantCount = 2;
  EXPECT_TRUE(populationsAreSound());

  inn.pushPlant(q);  // in two populations at once
  EXPECT_FALSE(populationsAreSound());
  living = Population{};
  inn = Population{};
  delete p;
  delete q;
  delete h;
}
