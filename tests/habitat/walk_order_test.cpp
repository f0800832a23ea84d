#include "habitat/walk_order.h"
#include "habitat/organism_memory.h"
#include "habitat/organism_memory_testing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Blocks of organism memory stand in for members: the order only ever looks at addresses.
class WalkOrderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(order.reserve(64));
    for (int i = 0; i < 10; ++i) members.push_back(static_cast<const int*>(obtainOrganismMemory(72)));
  }
  void TearDown() override { habitat::testing::releaseOrganismMemory(); }

  // One walk over `list`, keeping every member; what ahead(1) and ahead(2) gave at each step.
  std::vector<std::vector<const int*>> walk(const std::vector<const int*>& list) {
    std::vector<std::vector<const int*>> seen;
    order.start(list.size());
    for (const int* m : list) {
      const bool onTrack = order.visit(m);
      seen.push_back(onTrack ? std::vector<const int*>{order.ahead(1), order.ahead(2)} : std::vector<const int*>{});
      order.keep(m);
    }
    order.finish();
    return seen;
  }

  std::vector<const int*> members;
  WalkOrder<int> order;
};

TEST_F(WalkOrderTest, HandlesLeadBackToTheirBlocksAndOtherMemoryHasNone) {
  for (const int* m : members) EXPECT_EQ(organismAtHandle(organismHandle(m)), m);
  const auto heap = std::make_unique<int>(0);
  EXPECT_EQ(organismHandle(heap.get()), noOrganismHandle);
  EXPECT_EQ(organismAtHandle(noOrganismHandle), nullptr);
}

TEST_F(WalkOrderTest, NextWalkSeesItsMembersAheadPastGapsAndAppendedNewborns) {
  const auto& m = members;
  walk({m[0], m[1], m[2], m[3], m[4]});
  order.append(m[5]);  // a newborn joins at the tail
  // m[1] and m[3] left the list between the walks.
  const auto seen = walk({m[0], m[2], m[4], m[5]});
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (std::vector<const int*>{m[1], m[2]}));  // the order still holds the gone
  EXPECT_EQ(seen[1], (std::vector<const int*>{m[3], m[4]}));
  EXPECT_EQ(seen[2], (std::vector<const int*>{m[5], nullptr}));
  EXPECT_EQ(seen[3], (std::vector<const int*>{nullptr, nullptr}));
  // What that walk kept is the order for the next: no gaps now.
  EXPECT_EQ(walk({m[0], m[2], m[4], m[5]})[0], (std::vector<const int*>{m[2], m[4]}));
}

TEST_F(WalkOrderTest, AMemberOutOfOrderLosesTheWalkUntilTheNext) {
  const auto& m = members;
  walk({m[0], m[1], m[2], m[3]});
  const auto seen = walk({m[0], m[2], m[1], m[3]});  // m[1] met after m[2]: not in the order's order
  EXPECT_FALSE(seen[0].empty());
  EXPECT_FALSE(seen[1].empty());
  EXPECT_TRUE(seen[2].empty());
  EXPECT_TRUE(seen[3].empty());
  const auto again = walk({m[0], m[2], m[1], m[3]});
  for (const auto& step : again) EXPECT_FALSE(step.empty());
  EXPECT_EQ(again[0], (std::vector<const int*>{m[2], m[1]}));
}

TEST_F(WalkOrderTest, MembersInOtherMemoryAreNeverAskedFor) {
  const auto heap = std::make_unique<int>(0);
  walk({members[0], heap.get(), members[1]});
  const auto seen = walk({members[0], heap.get(), members[1]});
  EXPECT_EQ(seen[0], (std::vector<const int*>{nullptr, members[1]}));
}

}  // namespace
