#include "habitat/nutrient_grid.h"
#include "habitat/generation.h"
#include "platform/random.h"
#include "platform/random_testing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct GridTest : testing::Test {
  void SetUp() override {
    if (nutrients == nullptr) {
      ASSERT_TRUE(allocateNutrients());
    }
    fill(100);
    generation = 0;
  }
  void TearDown() override { generation = 0; }
  static void fill(int32_t value) { std::fill(nutrients, nutrients + usedCells, value); }
};
}  // namespace

TEST_F(GridTest, RoundsTakeFourSixSevenOrNineDraws) {
  struct Case {
    int32_t fieldTested, quarterTested;
    uint64_t draws;
  };
  const Case cases[] = {{15000, 15000, 4}, {15000, 14999, 6}, {14999, 15000, 7}, {14999, 14999, 9}};
  for (const Case& c : cases) {
    // A full grid makes every later round take four draws; the first round runs on the script
    // with its tested cells at (1, 2) for the whole field and (3, 4) for the quarter.
    fill(15000);
    nutrients[cellIndex(1, 2)] = c.fieldTested;
    nutrients[cellIndex(3, 4)] = c.quarterTested;
    platform::srand(5);
    platform::testing::ScriptedDraws script{1, 2};
    if (c.fieldTested < 15000)
      for (int d : {7, 10, 20}) script.append(d);
    for (int d : {6, 8}) script.append(d);
    if (c.quarterTested < 15000)
      for (int d : {12, 14}) script.append(d);
    const uint64_t before = platform::drawCount();
    fertilise();
    EXPECT_EQ(platform::drawCount() - before, c.draws + 4u * (fertiliseRounds - 1));
  }
}

TEST_F(GridTest, RainAddsToTheReceivingCellWhateverItHolds) {
  fill(15000);  // every random round then makes four draws and changes nothing
  nutrients[cellIndex(1, 2)] = 14999;
  nutrients[cellIndex(3, 4)] = 0;
  // field: tested (1,2), amount 7, receiving (10,20); quarter: tested (3,4), receiving (6,7).
  platform::testing::ScriptedDraws script{1, 2, 7, 10, 20, 6, 8, 12, 14};
  fertilise();
  EXPECT_EQ(nutrients[cellIndex(10, 20)], 15007);
  EXPECT_EQ(nutrients[cellIndex(6, 7)], 15055);
  EXPECT_EQ(nutrients[cellIndex(1, 2)], 14999);
  EXPECT_EQ(nutrients[cellIndex(3, 4)], 0);
}

TEST_F(GridTest, QuarterRainStaysInTheUpperLeftQuarter) {
  fill(0);
  platform::srand(11);
  fertilise();
  for (int32_t x = 0; x < fieldWidth; ++x)
    for (int32_t y = 0; y < fieldHeight; ++y)
      if (x >= 450 || y >= 300) {
        ASSERT_LE(nutrients[cellIndex(x, y)], 54 * 10) << x << "," << y;
      }
  long quarterSum = 0, fieldSum = 0;
  for (int32_t i = 0; i < usedCells; ++i) fieldSum += nutrients[i];
  for (int32_t x = 0; x < 450; ++x)
    for (int32_t y = 0; y < 300; ++y) quarterSum += nutrients[cellIndex(x, y)];
  EXPECT_GE(quarterSum, 55L * fertiliseRounds);  // all quarter rain landed there
  EXPECT_LE(fieldSum, 55L * fertiliseRounds + 54L * fertiliseRounds);
}

TEST_F(GridTest, CornerSquareActsOnlyWhenTheGenerationMovedDuringTheRounds) {
  fill(15000);
  nutrients[cellIndex(820, 520)] = 14999;
  nutrients[cellIndex(899, 599)] = 100;
  generation = 24;
  fertilise();
  EXPECT_EQ(nutrients[cellIndex(820, 520)], 14999);
  generation = 25;  // as a repaint on the other thread would leave it
  fertilise();
  EXPECT_EQ(nutrients[cellIndex(820, 520)], 15054);  // not clamped
  EXPECT_EQ(nutrients[cellIndex(899, 599)], 155);
  EXPECT_EQ(nutrients[cellIndex(819, 599)], 15000);
  EXPECT_EQ(nutrients[cellIndex(850, 550)], 15000);
}
