#include "habitat/organism_memory.h"

#include "habitat/organism.h"
#include "habitat/organism_memory_testing.h"
#include "habitat/seeding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;

// The range handed to the helpers is where the next requests land: blocks already handed out
// before it (a second seeding) included, whole huge pages, and no more than they need.
TEST(OrganismMemory, TheCommittedRangeHoldsTheNextRequestsInWholeHugePages) {
  habitat::testing::releaseOrganismMemory();
  ASSERT_NE(obtainOrganismMemory(sizeof(Plant)), nullptr);  // the range's first block, before it
  const KindCounts counts{30000, 20000, 10};
  const MemoryRange range = commitOrganismMemoryFor(counts);
  ASSERT_NE(range.begin, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(range.begin) % hugePage, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(range.end) % hugePage, 0u);
  const char* last = nullptr;
  const auto take = [&](int32_t count, std::size_t bytes) {
    for (int32_t i = 0; i < count; ++i) {
      const char* block = static_cast<const char*>(obtainOrganismMemory(bytes));
      ASSERT_GE(block, range.begin);
      ASSERT_LE(block + bytes, range.end);
      last = block + bytes;
    }
  };
  take(counts.plants, sizeof(Plant));
  take(counts.herbivores, sizeof(Herbivore));
  take(counts.carnivores, sizeof(Carnivore));
  EXPECT_LT(static_cast<std::uintptr_t>(range.end - last), hugePage);
  habitat::testing::releaseOrganismMemory();
}

TEST(OrganismMemory, NoRangeForMoreThanTheReservationHolds) {
  habitat::testing::releaseOrganismMemory();
  const KindCounts tooMany{innCapacity.plants * 4, innCapacity.herbivores * 4, innCapacity.carnivores};
  const MemoryRange range = commitOrganismMemoryFor(tooMany);
  EXPECT_EQ(range.begin, range.end);
  EXPECT_NE(obtainOrganismMemory(sizeof(Plant)), nullptr);  // requests go on as they would have
  habitat::testing::releaseOrganismMemory();
}

}  // namespace
