#include "habitat/walk_hint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Stand-ins for plants: the hint keeps addresses and only asks for their memory, never reads it.
alignas(Plant) char pool[64 * sizeof(Plant)];
const Plant* plant(int32_t i) { return reinterpret_cast<const Plant*>(pool + i * sizeof(Plant)); }

std::vector<const Plant*> plants(std::initializer_list<int32_t> indexes) {
  std::vector<const Plant*> v;
  for (int32_t i : indexes) v.push_back(plant(i));
  return v;
}

void walk(PlantWalkHint& hint, const std::vector<const Plant*>& members, std::size_t started) {
  hint.start(started);
  for (const Plant* m : members) hint.visit(m);
  hint.finish();
}

struct HintCase {
  const char* name;
  std::vector<const Plant*> first;
  std::vector<const Plant*> newborns;  // appended after the first walk, as the join does
  std::vector<const Plant*> second;
  std::size_t secondStart;             // the length the second walk is started with
  std::vector<const Plant*> expected;  // what the hint then expects of the third walk
  bool lost;
};

class WalkHintCase : public testing::TestWithParam<HintCase> {};

TEST_P(WalkHintCase, TheNextWalkExpectsWhatThisOneMetWithinItsRoom) {
  const HintCase& c = GetParam();
  PlantWalkHint hint;
  ASSERT_TRUE(hint.reserve(16));
  walk(hint, c.first, c.first.size());
  for (const Plant* n : c.newborns) hint.append(n);
  walk(hint, c.second, c.secondStart);
  EXPECT_EQ(std::vector<const Plant*>(hint.expected().begin(), hint.expected().end()), c.expected);
  EXPECT_EQ(hint.lost(), c.lost);
}

const auto all = plants({0, 1, 2, 3, 4, 5});

INSTANTIATE_TEST_SUITE_P(
    Walks, WalkHintCase,
    testing::Values(HintCase{"theSameList", all, {}, all, 6, all, false},
                    HintCase{"eatenAndDeadLeftTheList", all, {}, plants({0, 2, 3, 5}), 4, plants({0, 2, 3, 5}), false},
                    HintCase{"theHeadLeft", all, {}, plants({1, 2, 3, 4, 5}), 5, plants({1, 2, 3, 4, 5}), false},
                    HintCase{"newbornsJoinedTheTail", all, plants({9, 8}), plants({0, 1, 2, 3, 4, 5, 9, 8}), 8,
                             plants({0, 1, 2, 3, 4, 5, 9, 8}), false},
                    HintCase{"shrunkAndGrown", all, plants({9}), plants({1, 4, 9}), 3, plants({1, 4, 9}), false},
                    HintCase{"anotherOrder", all, {}, plants({3, 2, 1, 0}), 4, plants({3, 2, 1, 0}), true},
                    HintCase{"strangersOnly", all, {}, plants({20, 21}), 2, plants({20, 21}), true},
                    // More visits than the start allowed for: the hint keeps what fits in the room it was
                    // started with (the first walk's six) and never writes past it.
                    HintCase{"moreVisitsThanStarted", all, {}, plants({0, 1, 2, 3, 4, 5, 6, 7, 8}), 2, all, true}),
    [](const testing::TestParamInfo<HintCase>& info) { return info.param.name; });

TEST(WalkHint, AFreshHintExpectsNothingAndTakesTheFirstWalkWhole) {
  PlantWalkHint hint;
  ASSERT_TRUE(hint.reserve(8));
  EXPECT_TRUE(hint.expected().empty());
  walk(hint, all, all.size());
  EXPECT_EQ(std::vector<const Plant*>(hint.expected().begin(), hint.expected().end()), all);
}

}  // namespace
