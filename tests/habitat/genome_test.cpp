/*
 * Checks the genome helpers against scripted and seeded draws. Crossover and its reversed form
 * each take one draw for the cut, and mutate takes one draw for the bit it flips. The printers
 * write the whole 32-bit word, and a length outside one to thirty-two aborts in debug builds.
 */
#include "habitat/genome.h"
#include "platform/random.h"
#include "platform/random_testing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the printer while gtest's internal capture holds standard output, and returns what it
// wrote.
std::string captured(void (*print)(uint32_t), uint32_t word) {
  testing::internal::CaptureStdout();
  print(word);
  return testing::internal::GetCapturedStdout();
}

}  // namespace

TEST(Genome, CrossoverAtAGivenCut) {
  struct Case {
    uint32_t first, second;
    int32_t length;
    int cutDraw;
    uint32_t child, reversed;
  };
  const Case cases[] = {
      {0xABC, 0x123, 12, 5, 0xAA3, 0xAB8},                  // the worked example
      {0xABC, 0x123, 12, 12 * 7, 0xABC, 0xABC},             // draw 84 % 12 = cut 0: first parent whole
      {0xABC, 0x123, 12, 11, 0x923, 0xE24},                 // cut length-1: only the top used bit kept
      {0xF0F00ABC, 0x123, 12, 11, 0xF0F00923, 0xF0F00E24},  // bits above length come from the first
      {0x555, 0x555, 12, 7, 0x555, 0x555},
      {0x8, 0x3, 4, 1, 0x9, 0x9},  // at cut 1 both forms agree
  };
  for (const Case& c : cases) {
    // The same draw is queued twice, once for crossover and once for the reversed form, so both
    // cut at the same point.
    platform::testing::ScriptedDraws script{c.cutDraw, c.cutDraw};
    // The child keeps the first parent's bits from the cut up and takes the second's bits below
    // it. For cut 5, 0xABC with its low five bits cleared is 0xAA0, and 0x123's low five bits are
    // 0x03, which gives 0xAA3.
    EXPECT_EQ(crossover({c.first, c.length}, {c.second, 27}), c.child) << c.cutDraw;
    EXPECT_EQ(crossoverReversed({c.first, c.length}, {c.second, 27}), c.reversed) << c.cutDraw;
    EXPECT_EQ(script.remaining(), 0u);  // exactly one draw each
  }
}

TEST(Genome, CrossoverCutLiesWithinTheFirstParentsLength) {
  platform::srand(7);
  for (int i = 0; i < 2000; ++i) {
    // All-ones first parent and zero second: the child's zero bits are exactly the cut.
    uint32_t child = crossover({0xFFFFFFFF, 12}, {0, 27});
    int cut = __builtin_popcount(~child);
    ASSERT_LT(cut, 12);
    // Cut 3 gives 0xFFFFFFF8: the low three bits come from the zero parent.
    ASSERT_EQ(child, 0xFFFFFFFFu << cut);
  }
}

TEST(Genome, MutateFlipsOneBitBelowTheLength) {
  platform::srand(3);
  for (int i = 0; i < 2000; ++i) {
    Genome g{0xFFFFF000, 12};
    mutate(g);
    ASSERT_EQ(__builtin_popcount(g.bits ^ 0xFFFFF000u), 1);
    // The flipped bit lies below bit 12, so bits from the length up are never touched.
    ASSERT_LT(g.bits ^ 0xFFFFF000u, 1u << 12);
    ASSERT_EQ(g.length, 12);
  }
  Genome g{0x2A, 9};
  platform::testing::ScriptedDraws script{13, 13};  // 13 % 9 = 4 twice: the second flip restores
  mutate(g);
  // 0x2A with bit 4 flipped is 0x3A.
  EXPECT_EQ(g.bits, 0x3Au);
  mutate(g);
  EXPECT_EQ(g.bits, 0x2Au);
}

TEST(Genome, PrintsBitsInGroupsThenTheUnsignedWord) {
  // Each word prints as eight groups of four bits, most significant first, then two spaces and its
  // unsigned decimal value.
  EXPECT_EQ(captured(printGenomeBitsValue, 501), "0000 0000 0000 0000 0000 0001 1111 0101  501\n");
  EXPECT_EQ(captured(printGenomeBitsValue, 0), "0000 0000 0000 0000 0000 0000 0000 0000  0\n");
  EXPECT_EQ(captured(printGenomeBitsValue, 0xFFFFFFFF), "1111 1111 1111 1111 1111 1111 1111 1111  4294967295\n");
  testing::internal::CaptureStdout();
  const uint32_t word = 501;
  printGenomeBitsRef(word);
  // The length does not narrow the print: a 12-bit genome still prints all 32 bits.
  printGenomeBits({501, 12});
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "0000 0000 0000 0000 0000 0001 1111 0101  501\n0000 0000 0000 0000 0000 0001 1111 0101  501\n");
}

TEST(GenomeDeathTest, LengthOutsideOneToThirtyTwoIsABrokenContract) {
#ifndef NDEBUG
  Genome g{1, 0};
  EXPECT_DEATH(mutate(g), "");
  EXPECT_DEATH(crossover({1, 33}, {1, 12}), "");
#else
  GTEST_SKIP() << "assertions are compiled out in this build";
#endif
}
