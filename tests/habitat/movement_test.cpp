/*
 * Checks how an animal moves. A draw picks a direction from its eight weights, and the step length
 * comes from the speed field of its animal genome. Positions wrap around a 900 by 600 world, and
 * plants and bare organisms stay put without drawing.
 */
#include "habitat/movement.h"
#include "habitat/organism.h"
#include "platform/random.h"
#include "platform/random_testing.h"

#include <gtest/gtest.h>

namespace {

// An animal with the given weights, position and speed field, built from scripted draws.
Animal animalAt(int32_t x, int32_t y, int32_t speedField, const double (&weights)[8]) {
  // Seeds first so that the constructor's own gene draws repeat; the genome bits and weights they
  // produced are then overwritten.
  platform::srand(1);
  Animal a(x, y, 100, 1);
  a.animalGenome.bits = static_cast<uint32_t>(speedField);
  for (int k = 0; k < 8; ++k) a.directionWeights[k] = weights[k];
  return a;
}

}  // namespace

TEST(Movement, DirectionIsWhereTheUnresetRunningSumReachesR) {
  const double all[8] = {0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125, 0.125};
  const double zeroAndFour[8] = {0.125, 0, 0, 0, 0.125, 0, 0, 0};
  const double onlyTwo[8] = {0, 0, 0.125, 0, 0, 0, 0, 0};
  const double none[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const double (*weights)[8];
    double r;
    int32_t direction;
  };
  const Case cases[] = {
      {&all, 0.0, 0},         {&none, 0.0, 0},        {&all, 1.0, 7},         {&zeroAndFour, 0.125, 0},
      {&zeroAndFour, 0.2, 4}, {&zeroAndFour, 0.3, 0}, {&zeroAndFour, 0.9, 4}, {&zeroAndFour, 1.0, 4},
      {&onlyTwo, 0.0001, 2},  {&onlyTwo, 0.3, 2},     {&none, 0.5, 0},  // all weights 0.0: direction 0 instead of an
                                                                        // endless walk
  };
  // The running sum keeps cycling through the eight weights until it reaches r. For zeroAndFour
  // and r 0.3, the sums run 0.125 at 0, 0.25 at 4, then 0.375 at 0 on the second lap, so 0 is
  // chosen. For r 0.9, the sum first reaches it at 4 on the fourth lap, where it is 1.0.
  for (const Case& c : cases) EXPECT_EQ(drawDirection(*c.weights, c.r), c.direction) << c.r;
}

TEST(Movement, StepsWrapAroundTheWorld) {
  struct Case {
    int32_t x, y, direction, speedField, newX, newY;
  };
  // Speed fields 0, 2 and 7 give steps of 3, 5 and 10. Direction 0 subtracts from y, 2 adds to x,
  // 3 adds to both, 4 adds to y and 6 subtracts from x. From x 2, a step of 10 to the left gives
  // -8, which wraps to 892; from 895, a step of 5 to the right reaches 900, which wraps to 0.
  const Case cases[] = {
      {2, 300, 6, 7, 892, 300}, {895, 300, 2, 2, 0, 300}, {5, 300, 6, 2, 0, 300},
      {400, 598, 4, 0, 400, 1}, {400, 3, 0, 0, 400, 0},   {899, 599, 3, 0, 2, 2},
  };
  for (const Case& c : cases) {
    double weights[8] = {};
    weights[c.direction] = 1.0;
    Animal a = animalAt(c.x, c.y, c.speedField, weights);
    uint64_t before = platform::drawCount();
    {
      // r = 1.0 reaches the one full weight at its direction, and sums of 1.0 before it never exceed.
      platform::testing::ScriptedDraws script{c.direction == 0 ? 0 : 32767};
      a.move();
    }
    // The only draw a move makes is the one for its direction.
    EXPECT_EQ(platform::drawCount() - before, 1u);
    EXPECT_EQ(a.x, c.newX) << c.x << "," << c.y;
    EXPECT_EQ(a.y, c.newY) << c.x << "," << c.y;
  }
}

TEST(Movement, StepLengthFollowsTheCurrentSpeedGeneNotTheWeights) {
  double right[8] = {0, 0, 1.0, 0, 0, 0, 0, 0};
  Animal a = animalAt(100, 100, 0, right);
  platform::testing::ScriptedDraws script{32767, 32767};
  a.move();
  EXPECT_EQ(a.x, 103);
  a.animalGenome.bits = 7;  // as a birth may rewrite it
  a.move();
  // Field 7 lengthens the step from 3 to 10, and the move leaves the weights as they were.
  EXPECT_EQ(a.x, 113);
  EXPECT_EQ(a.directionWeights[2], 1.0);
}

TEST(Movement, PlantsAndBareOrganismsDoNotMoveOrDraw) {
  platform::srand(1);
  Plant p(10, 20, 0, 1);
  Organism o(30, 40, 0, 1);
  uint64_t before = platform::drawCount();
  p.move();
  o.move();
  // Neither call consumes a draw, and neither position changes.
  EXPECT_EQ(platform::drawCount(), before);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(o.y, 40);
}

TEST(Movement, EveryStepStaysInsideTheWorld) {
  platform::srand(2024);
  // 200 herbivores at random places make 50 moves each, and every position must stay within x 0 to
  // 899 and y 0 to 599.
  for (int i = 0; i < 200; ++i) {
    Herbivore h(platform::rand() % 900, platform::rand() % 600, 0, 1);
    for (int s = 0; s < 50; ++s) {
      h.move();
      ASSERT_GE(h.x, 0);
      ASSERT_LT(h.x, 900);
      ASSERT_GE(h.y, 0);
      ASSERT_LT(h.y, 600);
    }
  }
}
