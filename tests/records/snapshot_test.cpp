#include "records/snapshot.h"
#include "habitat/generation.h"
#include "habitat/nutrient_grid.h"
#include "habitat/population.h"
#include "records/local_time.h"
#include "records/local_time_testing.h"
#include "tests/records/scratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Distinct values with negatives and some above the ceiling, so that a cell in the wrong
// place shows.
int32_t cellValue(int32_t x, int32_t y) { return (x * 37 + y * 101) % 20011 - 60; }

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// A world of generation 57 on a fixed clock: the grid filled with cellValue, organisms that the
// test adds to living (owned here; living is restored afterwards).
struct SnapshotTest : testing::Test {
  void SetUp() override {
    fixUtcClock(at(9, 5, 3));
    if (nutrients == nullptr) {
      ASSERT_TRUE(allocateNutrients());
    }
    for (int32_t x = 0; x < fieldWidth; ++x)
      for (int32_t y = 0; y < fieldHeight; ++y) nutrients[cellIndex(x, y)] = cellValue(x, y);
    saved = living;
    living = Population{};
    generation = 57;
  }
  void TearDown() override {
    records::testing::unfixClock();
    living = saved;
    generation = 0;
  }
  Plant* addPlant(int32_t x, int32_t y, int32_t age, int32_t energy, uint32_t genome, uint32_t plantGenome) {
    auto* p = own(std::make_unique<Plant>(x, y, energy, age));
    p->genome.bits = genome;
    p->plantGenome.bits = plantGenome;
    living.pushPlant(p);
    return p;
  }
  template <class T>
  T* addAnimal(int32_t x, int32_t y, int32_t age, int32_t energy, uint32_t genome, uint32_t animal, uint32_t kind) {
    auto* a = own(std::make_unique<T>(x, y, energy, age));
    a->genome.bits = genome;
    a->animalGenome.bits = animal;
    a->kindGenome.bits = kind;
    if constexpr (std::is_same_v<T, Herbivore>)
      living.pushHerbivore(a);
    else
      living.pushCarnivore(a);
    return a;
  }
  // Plants, herbivores and carnivores mixed; lines in the file in the reverse order of adding.
  void addSmallWorld() {
    addPlant(0, 0, 1, 0, 0, 0);
    addAnimal<Carnivore>(899, 599, 12, -4, 4095, 134217727, 16777215);
    addAnimal<Herbivore>(450, 300, 2, 150, 83, 12345678, 0x5A3);
    addPlant(90, 150, 33, 2147483647, 0xFFFFFFFFu, 511);
    addAnimal<Herbivore>(7, 8, 9, 10, 11, 12, 13);
    addPlant(1, 2, 3, -2147483647 - 1, 5, 6);
  }
  template <class T>
  T* own(std::unique_ptr<T> o) {
    T* raw = o.get();
    owned.push_back(std::move(o));
    return raw;
  }
  std::vector<std::unique_ptr<Organism>> owned;
  Population saved;
  ScratchDirectory scratch;
};

const char* const smallWorldLines[] = {
    "plant 5 6 1 2 3 -2147483648",
    "herbivore 11 12 13 7 8 9 10",
    "plant 4294967295 511 90 150 33 2147483647",
    "herbivore 83 12345678 1443 450 300 2 150",
    "carnivore 4095 134217727 16777215 899 599 12 -4",
    "plant 0 0 0 0 1 0",
};

}  // namespace

TEST_F(SnapshotTest, TimeLineHasTwoCharactersPerNumberBlankFilled) {
  struct Case {
    std::time_t time;
    const char* line;
  };
  const Case cases[] = {{at(9, 5, 3), " 9: 5: 3"},
                        {at(14, 30, 59), "14:30:59"},
                        {at(0, 0, 0), " 0: 0: 0"},
                        {std::time_t{INT64_MAX}, " 0: 0: 0"}};  // a time that cannot be converted
  for (const Case& c : cases) {
    records::testing::fixClock(c.time);
    ASSERT_EQ(writeSnapshot("snapshot.txt"), 1);
    EXPECT_EQ(lines(readFile("snapshot.txt"))[0], c.line);
  }
}

TEST_F(SnapshotTest, EmptyWorldIsHeaderAndSixHundredRowsOfNineHundredValues) {
  addSmallWorld();
  ASSERT_EQ(writeSnapshot("snapshot.txt"), 1);
  living = Population{};  // the second snapshot to the same path replaces the first
  ASSERT_EQ(writeSnapshot("snapshot.txt"), 1);
  const std::string text = readFile("snapshot.txt");
  const std::vector<std::string> l = lines(text);
  ASSERT_EQ(l.size(), 603u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(l[1], "57");
  EXPECT_EQ(l[2], "900 600");
  for (int32_t y = 0; y < fieldHeight; ++y) {
    const std::string& row = l[3 + y];
    ASSERT_EQ(row.back(), ' ') << "row " << y;
    std::istringstream values(row);
    int32_t x = 0;
    for (int32_t value; values >> value; ++x)
      if (x < fieldWidth) {
        ASSERT_EQ(value, cellValue(x, y)) << "cell " << x << ", " << y;
      }
    EXPECT_EQ(x, fieldWidth) << "row " << y;
  }
}

TEST_F(SnapshotTest, OrganismLinesFollowTheAllListWithKindWordsAndGenomes) {
  addSmallWorld();
  ASSERT_EQ(writeSnapshot("snapshot.txt"), 1);
  const std::vector<std::string> l = lines(readFile("snapshot.txt"));
  ASSERT_EQ(l.size(), 603u + std::size(smallWorldLines));
  for (std::size_t i = 0; i < std::size(smallWorldLines); ++i) EXPECT_EQ(l[603 + i], smallWorldLines[i]);
}

std::string expectedListing() {
  std::string listed = "gen 57\n\nNutrient " + std::to_string(cellValue(90, 150)) + "\n";
  for (const char* line : smallWorldLines) listed += std::string(line) + (line[0] == 'p' ? "\n" : " \n");
  return listed;
}

// Plant lines come back as written, animal lines with one more blank; the same for the file
// with carriage returns before its line feeds, with 0xFF bytes between records, and with a
// size line that is not 900 600.
TEST_F(SnapshotTest, ListingReproducesEveryOrganismLineOfAnyVariantOfTheFile) {
  addSmallWorld();
  ASSERT_EQ(writeSnapshot("snapshot.txt"), 1);
  const std::string written = readFile("snapshot.txt");
  const std::size_t records = written.find("plant");
  auto withCarriageReturns = [](std::string s) {
    for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 2)) s.insert(at, "\r");
    return s;
  };
  auto withFFBytes = [&](std::string s) {
    for (std::size_t at = s.find('\n', records); at != std::string::npos; at = s.find('\n', at + 3))
      s.insert(at + 1, "\xff\xff");
    return s;
  };
  auto withOtherSize = [](std::string s) { return s.replace(s.find("900 600"), 7, "5 -7"); };
  const struct {
    const char* what;
    std::string content;
  } variants[] = {{"as written", written},
                  {"CRLF", withCarriageReturns(written)},
                  {"0xFF between records", withFFBytes(written)},
                  {"other size", withOtherSize(written)}};
  for (const auto& v : variants) {
    SCOPED_TRACE(v.what);
    writeFile("variant.txt", v.content);
    int32_t result = -1;
    EXPECT_EQ(listing("variant.txt", &result), expectedListing());
    EXPECT_EQ(result, 1);
  }
}

TEST_F(SnapshotTest, WritingGivesZeroWhenTheFileCannotBeOpenedOrWritten) {
  addSmallWorld();
  fs::create_directory("a-directory");
  for (const char* path : {"missing/snapshot.txt", "a-directory", "/dev/full"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(writeSnapshot(path), 0);
  }
}

// The reader cut short at a few hundred places: every cut returns, lists its header lines and
// then exactly the organisms whose lines it holds whole, and at most one more.
TEST_F(SnapshotTest, EveryPrefixOfASnapshotListsWithoutFault) {
  addSmallWorld();
  ASSERT_EQ(writeSnapshot("snapshot.txt"), 1);
  const std::string written = readFile("snapshot.txt");
  const std::size_t records = written.find("plant");
  // The listed cell's value ends at this offset; its number starts before it.
  std::size_t rowStart = 0;
  for (int line = 0; line < 3 + 150; ++line) rowStart = written.find('\n', rowStart) + 1;
  std::size_t cellEnd = rowStart;
  for (int x = 0; x <= 90; ++x) cellEnd = written.find(' ', cellEnd) + 1;
  const std::size_t cellStart = written.rfind(' ', cellEnd - 2) + 1;
  std::vector<std::size_t> lineEnds;  // each organism line's line end: a cut there holds it whole
  for (std::size_t at = written.find('\n', records); at != std::string::npos; at = written.find('\n', at + 1))
    lineEnds.push_back(at);
  const std::vector<std::string> expected = lines(expectedListing());

  std::vector<std::size_t> cuts;
  for (std::size_t cut = 0; cut < 200; ++cut) cuts.push_back(cut);
  for (std::size_t cut = 200; cut < records; cut += records / 100) cuts.push_back(cut);
  for (std::size_t cut = records - 3; cut <= written.size(); ++cut) cuts.push_back(cut);
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  ASSERT_GT(cuts.size(), 300u);
  // Cut the one file from its end backwards: no copy of two megabytes per cut.
  for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(*cut));
    fs::resize_file("snapshot.txt", *cut);
    int32_t result = -1;
    const std::vector<std::string> listed = lines(listing("snapshot.txt", &result));
    ASSERT_EQ(result, 1);
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed[0].rfind("gen ", 0), 0u);
    EXPECT_EQ(listed[1], "");
    if (*cut >= cellEnd) {
      EXPECT_EQ(listed[2], expected[2]);
    }
    if (*cut <= cellStart) {
      EXPECT_EQ(listed[2], "Nutrient 0");
    }
    std::size_t whole = 0;
    while (whole < lineEnds.size() && lineEnds[whole] <= *cut) ++whole;
    ASSERT_LE(listed.size(), 3 + whole + 1);
    ASSERT_GE(listed.size(), 3 + whole);
    for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(listed[3 + i], expected[3 + i]);
  }
}
