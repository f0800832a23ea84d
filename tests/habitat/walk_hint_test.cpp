#include "habitat/walk_hint.h"
#include "habitat/organism_memory.h"
#include "habitat/organism_memory_testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <vector>

namespace {

using Indexes = std::vector<int32_t>;

// Plants in organism memory, where the hint keeps their handles: it reads a plant's place when
// it notes it and only ever asks for its memory ahead.
class WalkHintTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(hint.reserve(16));
    for (int i = 0; i < 32; ++i) {
      void* block = obtainOrganismMemory(sizeof(Plant));
      ASSERT_NE(block, nullptr);
      pool.push_back(new (block) Plant(i, 2 * i, 0, 1));
    }
  }
  void TearDown() override { habitat::testing::releaseOrganismMemory(); }

  std::vector<const Plant*> plants(const Indexes& indexes) const {
    std::vector<const Plant*> v;
    for (int32_t i : indexes) v.push_back(pool[static_cast<std::size_t>(i)]);
    return v;
  }

  void walk(const Indexes& members, std::size_t started) {
    hint.start(started);
    for (const Plant* m : plants(members)) hint.visit(m);
    hint.finish();
  }

  std::vector<const Plant*> pool;
  PlantWalkHint hint;
};

struct HintCase {
  const char* name;
  Indexes first;
  Indexes newborns;  // appended after the first walk, as the join does
  Indexes second;
  std::size_t secondStart;  // the length the second walk is started with
  Indexes expected;         // what the hint then expects of the third walk
  bool lost;
};

class WalkHintCase : public WalkHintTest, public testing::WithParamInterface<HintCase> {};

TEST_P(WalkHintCase, TheNextWalkExpectsWhatThisOneMetWithinItsRoom) {
  const HintCase& c = GetParam();
  walk(c.first, c.first.size());
  for (const Plant* n : plants(c.newborns)) hint.append(n);
  walk(c.second, c.secondStart);
  EXPECT_EQ(hint.expectedPlants(), plants(c.expected));
  EXPECT_EQ(hint.lost(), c.lost);
}

const Indexes all{0, 1, 2, 3, 4, 5};

INSTANTIATE_TEST_SUITE_P(
    Walks, WalkHintCase,
    testing::Values(
        HintCase{"theSameList", all, {}, all, 6, all, false},
        HintCase{"eatenAndDeadLeftTheList", all, {}, {0, 2, 3, 5}, 4, {0, 2, 3, 5}, false},
        HintCase{"theHeadLeft", all, {}, {1, 2, 3, 4, 5}, 5, {1, 2, 3, 4, 5}, false},
        HintCase{"newbornsJoinedTheTail", all, {9, 8}, {0, 1, 2, 3, 4, 5, 9, 8}, 8, {0, 1, 2, 3, 4, 5, 9, 8}, false},
        HintCase{"shrunkAndGrown", all, {9}, {1, 4, 9}, 3, {1, 4, 9}, false},
        HintCase{"anotherOrder", all, {}, {3, 2, 1, 0}, 4, {3, 2, 1, 0}, true},
        HintCase{"strangersOnly", all, {}, {20, 21}, 2, {20, 21}, true},
        // More visits than the start allowed for: the hint keeps what fits in the room it was
        // started with (the first walk's six) and never writes past it.
        HintCase{"moreVisitsThanStarted", all, {}, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 2, all, true}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

TEST_F(WalkHintTest, AFreshHintExpectsNothingAndTakesTheFirstWalkWhole) {
  EXPECT_TRUE(hint.expectedPlants().empty());
  walk(all, all.size());
  EXPECT_EQ(hint.expectedPlants(), plants(all));
}

}  // namespace
