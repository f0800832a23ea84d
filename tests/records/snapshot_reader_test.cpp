/*
 * Runs dumpSnapshot on hand-written snapshot files in a scratch directory, checking both what it
 * prints and what it returns. The cases cover truncated, malformed, oversized and out-of-range
 * input. They also check that a missing file gives 0 and prints nothing, and that no value carries
 * over from one call to the next. When the grid source returns null, the reader prints a message,
 * closes the file and returns 0.
 */
#include "records/snapshot.h"
#include "records/snapshot_testing.h"
#include "tests/records/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The first three lines of a snapshot of generation 3. On hand-made files like these the grid
// reads stop at the first record's letter, so the records follow the header at once.
const std::string header = "14:30:59\n3\n900 600\n";
// What the reader prints for that header: the listed cell reads as 0 because the grid reads stop
// before any value.
const std::string listedHeader = "gen 3\n\nNutrient 0\n";

struct SnapshotReaderTest : testing::Test {
  std::string list(const std::string& content, int32_t* result = nullptr) {
    writeFile("snapshot.txt", content);
    return listing("snapshot.txt", result);
  }
  ScratchDirectory scratch;
};

// Counts entries of /proc/self/fd; the iterator's own descriptor is counted in both calls, so the
// before and after counts stay comparable.
int openDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

}  // namespace

TEST_F(SnapshotReaderTest, ListsWhatTheBytesGiveOnAnyFile) {
  struct Case {
    const char* what;
    std::string content;
    std::string listed;
  };
  // The expected lines show that fields and the word buffer persist between records: a cut record
  // keeps earlier numbers, and a one-letter word prints over the old "plant" as "clant".
  const Case cases[] = {
      {"nothing at all", "", "gen 0\n\nNutrient 0\n"},
      {"a first line longer than nine characters", "123456789042\n900 600\n", "gen 42\n\nNutrient 0\n"},
      {"cut off in the grid", "14:30:59\n7\n900 600\n1 2 3", "gen 7\n\nNutrient 0\n"},
      {"cut off in the header", "14:30", "gen 0\n\nNutrient 0\n"},
      {"plant and animal records",
       header + "plant 1 2 3 4 5 6\nherbivore 1 2 3 4 5 6 7\ncarnivore 8 9 10 11 12 13 14\n",
       listedHeader + "plant 1 2 3 4 5 6\nherbivore 1 2 3 4 5 6 7 \ncarnivore 8 9 10 11 12 13 14 \n"},
      {"0xFF bytes between records", header + "plant 1 2 3 4 5 6\n\xff\xff\nherbivore 1 2 3 4 5 6 7\n\xff",
       listedHeader + "plant 1 2 3 4 5 6\nherbivore 1 2 3 4 5 6 7 \n"},
      {"a cut record keeps the values last read", header + "plant 1 2 3 4 5 6\nplant 7 8\n",
       listedHeader + "plant 1 2 3 4 5 6\nplant 7 8 3 4 5 6\n"},
      {"the plant's second word has a place of its own", header + "herbivore 1 2 3 4 5 6 7\nplant 8 9 10 11 12 13\nc",
       listedHeader + "herbivore 1 2 3 4 5 6 7 \nplant 8 9 10 11 12 13\nclant 8 2 3 10 11 12 13 \n"},
      {"a word longer than the buffer leaves its rest in the file",
       header + "hxxxxxxxxxxxxxxxxxxxxxxx 1 2 3 4 5 6 7\nhxxxxxxxxxxxxxxxcarnivore 1 2 3 4 5 6 7\n",
       listedHeader + "hxxxxxxxxxxxxxxx 0 0 0 0 0 0 0 \nhxxxxxxxxxxxxxxx 0 0 0 0 0 0 0 \ncarnivore 1 2 3 4 5 6 7 \n"},
      {"numbers out of range saturate", header + "plant 99999999999 -1 -99999999999 2147483648 -2147483649 0\n",
       listedHeader + "plant 4294967295 4294967295 2147483648 2147483647 -2147483648 0\n"},
      {"a negative column lists unsigned", header + "plant 1 2 -1 4 5 6\n",
       listedHeader + "plant 1 2 4294967295 4 5 6\n"},
      {"carriage returns end numbers and words",
       "14:30:59\r\n3\r\n900 600\r\nplant\r1\r2\r3\r4\r5\r6\r\nherbivore 1 2 3 4 5 6 7\r\n",
       listedHeader + "plant 1 2 3 4 5 6\nherbivore 1 2 3 4 5 6 7 \n"},
      {"a record letter at the very end", header + "p", listedHeader + "p 0 0 0 0 0 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t result = -1;
    EXPECT_EQ(list(c.content, &result), c.listed);
    // Every file that opens gives 1, however malformed its content.
    EXPECT_EQ(result, 1);
  }
}

TEST_F(SnapshotReaderTest, AMissingFileGivesZeroAndPrintsNothing) {
  int32_t result = -1;
  EXPECT_EQ(listing("no-such-snapshot.txt", &result), "");
  EXPECT_EQ(result, 0);
}

// Nothing survives from one listing into the next: what a file does not supply prints as 0.
TEST_F(SnapshotReaderTest, EveryValueStartsAtZeroInEachCall) {
  // A full 900 by 600 grid of 5s makes the listed cell print 5; the next call, on a file with no
  // grid, prints 0.
  std::string full = "14:30:59\n8\n900 600\n";
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 900; ++x) full += "5 ";
    full += "\n";
  }
  EXPECT_EQ(list(full + "herbivore 1 2 3 4 5 6 7\n"), "gen 8\n\nNutrient 5\nherbivore 1 2 3 4 5 6 7 \n");
  EXPECT_EQ(list("t\nzz\nc"), "gen 0\n\nNutrient 0\nc 0 0 0 0 0 0 0 \n");
}

TEST_F(SnapshotReaderTest, WithoutItsGridItSaysSoClosesTheFileAndGivesZero) {
  writeFile("snapshot.txt", header + "plant 1 2 3 4 5 6\n");
  const int before = openDescriptors();
  // The source returns null, which stands for a grid that cannot be had; it is cleared right after
  // the listing so later tests do not see it.
  records::testing::setSnapshotGridSource([]() -> int32_t* { return nullptr; }, nullptr);
  int32_t result = -1;
  const std::string printed = listing("snapshot.txt", &result);
  records::testing::setSnapshotGridSource(nullptr, nullptr);
  EXPECT_EQ(printed, "Buy more memory, it's cheap!\n");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(openDescriptors(), before);
}
