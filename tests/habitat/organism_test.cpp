/*
 * Checks how organisms read genes from packed genome words and how their constructors fill those
 * words from draws. An organism has four 3-bit fields; a plant adds three more. An animal adds a
 * 27-bit genome of eight direction fields and a speed field, then five 4-bit kind fields for a
 * herbivore or six for a carnivore. The tests also cover gene numbers out of range, the exact-type
 * kind tests and the printouts.
 */
#include "habitat/organism.h"
#include "platform/random.h"
#include "platform/random_testing.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

TEST(Organism, GenesAreReadFromTheDrawnFields) {
  platform::testing::ScriptedDraws script{9, 10, 11, 12};  // fields 1, 2, 3, 4
  Organism o(1, 2, 3, 4);
  EXPECT_EQ(script.remaining(), 0u);
  // 668 is octal 1234. Gene 1 reads the highest 3-bit field, and each gene is its field plus one,
  // so gene 1 is 2 and gene 4 is 5.
  EXPECT_EQ(o.genome.bits, 668u);
  EXPECT_EQ(o.genome.length, 12);
  EXPECT_EQ(o.gene(1), 2);
  EXPECT_EQ(o.gene(2), 3);
  EXPECT_EQ(o.gene(3), 4);
  EXPECT_EQ(o.gene(4), 5);
  EXPECT_EQ(o.x, 1);
  EXPECT_EQ(o.y, 2);
  EXPECT_EQ(o.energy, 3);
  EXPECT_EQ(o.age, 4);
  o.genome.bits = 83;  // fields 0, 1, 2, 3
  // 83 is octal 0123, so gene 1 is 1 and gene 4 is 4.
  EXPECT_EQ(o.gene(1), 1);
  EXPECT_EQ(o.gene(4), 4);
}

TEST(Organism, ConstructorsDrawTheirGenesInOrder) {
  platform::srand(99);
  uint64_t before = platform::drawCount();
  Plant p(0, 0, 0, 1);
  EXPECT_EQ(platform::drawCount() - before, 7u);
  before = platform::drawCount();
  Herbivore h(0, 0, 0, 1);
  // Seven draws is four organism draws plus three plant draws. A herbivore's 18 is four, plus
  // eight direction draws, plus one speed draw, plus five kind draws; a carnivore adds a sixth
  // kind draw.
  EXPECT_EQ(platform::drawCount() - before, 18u);
  before = platform::drawCount();
  Carnivore c(0, 0, 0, 1);
  EXPECT_EQ(platform::drawCount() - before, 19u);

  // Draw k of a carnivore lands in its place: organism genes, direction genes, speed, kind genes.
  platform::testing::ScriptedDraws script{1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 6, 7, 5, 17, 18, 19, 20, 21, 22};
  Carnivore scripted(0, 0, 0, 1);
  EXPECT_EQ(scripted.genome.bits, 01234u);
  // The direction draws 0 to 7 fill the upper eight 3-bit fields, and the speed draw 5 fills the
  // lowest. The kind draws 17 to 22 land as 1 to 6 in 4-bit fields, giving 0x123456.
  EXPECT_EQ(scripted.animalGenome.bits, 001234567u * 8 + 5);
  EXPECT_EQ(scripted.animalGenome.length, 27);
  EXPECT_EQ(scripted.kindGenome.bits, 0x123456u);
  EXPECT_EQ(scripted.kindGenome.length, 24);
  for (int k = 0; k < 8; ++k) EXPECT_DOUBLE_EQ(scripted.directionWeights[k], k / 56.0);
  // Animal gene 9 is the speed field plus three, so 5 reads as 8.
  EXPECT_EQ(scripted.Animal::gene(9), 8);
}

TEST(Organism, AccessorsGiveZeroOutsideTheirRange) {
  platform::srand(5);
  Plant p(0, 0, 0, 1);
  Herbivore h(0, 0, 0, 1);
  Carnivore c(0, 0, 0, 1);
  // Genes are numbered 1 to 4 for Organism, 1 to 3 for Plant, 1 to 9 for Animal, 1 to 5 for
  // Herbivore and 1 to 6 for Carnivore. Zero, negatives and the number just past each range all
  // read 0.
  for (int n : {0, -1, 5}) EXPECT_EQ(p.Organism::gene(n), 0) << n;
  for (int n : {0, -1, 4}) EXPECT_EQ(p.gene(n), 0) << n;
  for (int n : {0, -1, 10}) EXPECT_EQ(h.Animal::gene(n), 0) << n;
  for (int n : {0, -1, 6}) EXPECT_EQ(h.gene(n), 0) << n;
  for (int n : {0, -1, 7}) EXPECT_EQ(c.gene(n), 0) << n;
}

TEST(Organism, AllBitsSetOrClearReadTheEndsOfEachRange) {
  platform::srand(5);
  Plant p(0, 0, 0, 1);
  Herbivore h(0, 0, 0, 1);
  Carnivore c(0, 0, 0, 1);
  struct Read {
    int32_t got;
    int32_t wanted;
  };
  const auto expectReads = [](const char* bits, std::initializer_list<Read> reads) {
    int index = 0;
    for (const Read& r : reads) EXPECT_EQ(r.got, r.wanted) << bits << ", read " << index++;
  };
  p.genome.bits = 0xFFF;
  p.plantGenome.bits = 0x1FF;
  h.animalGenome.bits = 0x7FFFFFF;
  h.kindGenome.bits = 0xFFFFF;
  c.kindGenome.bits = 0xFFFFFF;
  // With all bits set, 3-bit fields are 7 and 4-bit kind fields are 15. Genes that add one read 8
  // or 16, Animal gene 9 reads 7 plus three, and carnivore gene 6 reads the bare 15.
  expectReads("all set", {{p.Organism::gene(1), 8},
                          {p.gene(3), 8},
                          {h.Animal::gene(1), 7},
                          {h.Animal::gene(9), 10},
                          {h.gene(5), 16},
                          {c.gene(5), 16},
                          {c.gene(6), 15}});
  p.plantGenome.bits = 0;
  h.animalGenome.bits = 0;
  h.kindGenome.bits = 0;
  c.kindGenome.bits = 0;
  expectReads(
      "all clear",
      {{p.gene(1), 1}, {h.Animal::gene(8), 0}, {h.Animal::gene(9), 3}, {h.gene(1), 1}, {c.gene(1), 1}, {c.gene(6), 0}});
  // 0x5A3 fills the three lowest kind fields with 5, 0xA and 3. Gene 4 then reads 6, huntRangeGene
  // reads 11, and gene 6 reads the bare 3.
  c.kindGenome.bits = 0x5A3;
  expectReads("0x5A3", {{c.gene(4), 6}, {c.gene(huntRangeGene), 11}, {c.gene(6), 3}});
}

TEST(Organism, KindIsTheExactDynamicType) {
  platform::srand(5);
  std::unique_ptr<Organism> all[] = {std::make_unique<Organism>(0, 0, 0, 1), std::make_unique<Animal>(0, 0, 0, 1),
                                     std::make_unique<Plant>(0, 0, 0, 1), std::make_unique<Herbivore>(0, 0, 0, 1),
                                     std::make_unique<Carnivore>(0, 0, 0, 1)};
  // Only the exact class answers true, so a bare Organism and an Animal match none of the three
  // tests.
  const bool expected[5][3] = {
      {false, false, false}, {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(isPlant(*all[i]), expected[i][0]) << i;
    EXPECT_EQ(isHerbivore(*all[i]), expected[i][1]) << i;
    EXPECT_EQ(isCarnivore(*all[i]), expected[i][2]) << i;
  }
}

TEST(Organism, PrintGenesWritesEachGenomeLine) {
  platform::testing::ScriptedDraws script{0, 0, 0, 5};
  Organism o(0, 0, 0, 1);
  testing::internal::CaptureStdout();
  o.printGenes();
  // The fourth draw, 5, is the lowest field, so the bits are 5.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "I'm an organism0000 0000 0000 0000 0000 0000 0000 0101  5\n");

  platform::srand(1);
  Animal a(0, 0, 0, 1);
  Herbivore h(0, 0, 0, 1);
  h.genome.bits = 1;
  h.animalGenome.bits = 2;
  h.kindGenome.bits = 3;
  testing::internal::CaptureStdout();
  a.printGenes();
  static_cast<Organism&>(h).printGenes();
  // Nothing is printed for the Animal. The Herbivore, called through an Organism reference, prints
  // one line per genome: organism, then animal, then kind.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "0000 0000 0000 0000 0000 0000 0000 0001  1\n"
            "0000 0000 0000 0000 0000 0000 0000 0010  2\n"
            "0000 0000 0000 0000 0000 0000 0000 0011  3\n");
}
