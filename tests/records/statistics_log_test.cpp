#include "records/statistics_log.h"
#include "habitat/generation.h"
#include "habitat/population.h"
#include "records/local_time.h"
#include "records/local_time_testing.h"
#include "tests/records/scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the log in a scratch directory on a fixed clock in UTC; living and generation restored.
struct StatisticsLogTest : testing::Test {
  void SetUp() override {
    fixUtcClock(at(9, 5, 3));
    saved = living;
    savedGeneration = generation;
  }
  void TearDown() override {
    records::testing::unfixClock();
    living = saved;
    generation = savedGeneration;
  }
  // Appends one line and returns what appending printed on stdout and stderr.
  static std::string appendQuietly() {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    appendLogLine();
    std::string printed = testing::internal::GetCapturedStdout();
    return printed + testing::internal::GetCapturedStderr();
  }
  static void setCounts(int32_t c, int32_t h, int32_t p) {
    living.carnivoreCount = c;
    living.herbivoreCount = h;
    living.plantCount = p;
  }
  static void setAges(int32_t cMax, int32_t cMean, int32_t hMax, int32_t hMean, int32_t pMax, int32_t pMean) {
    living.carnivoreMaxAge = cMax;
    living.carnivoreMeanAge = cMean;
    living.herbivoreMaxAge = hMax;
    living.herbivoreMeanAge = hMean;
    living.plantMaxAge = pMax;
    living.plantMeanAge = pMean;
  }
  ScratchDirectory scratch;
  Population saved;
  int32_t savedGeneration = 0;
};

// Runs a shell command; its exit code, or -1 when it did not exit.
int run(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(StatisticsLogTest, LineHasItsSeparatorsAndTwoDigitTime) {
  struct Case {
    const char* what;
    int32_t generation;
    int32_t counts[3];  // carnivores, herbivores, plants
    int32_t ages[6];    // max and mean of carnivores, herbivores, plants
    std::time_t time;
    const char* line;
  };
  const Case cases[] = {
      {"example",
       57,
       {12, 880, 610},
       {30, 9, 41, 13, 60, 22},
       at(9, 5, 3),
       "57  12 30 9   880 41 13   610 60 22   09:05:03\n"},
      {"before any census",
       0,
       {1000, 9000, 6000},
       {0, 0, 0, 0, 0, 0},
       at(0, 0, 0),
       "0  1000 0 0   9000 0 0   6000 0 0   00:00:00\n"},
      {"negatives",
       -3,
       {-1, 0, -2147483647 - 1},
       {-5, 0, 7, -8, 0, 2147483647},
       at(23, 59, 59),
       "-3  -1 -5 0   0 7 -8   -2147483648 0 2147483647   23:59:59\n"},
      {"ten o'clock", 10, {0, 0, 0}, {0, 0, 0, 0, 0, 0}, at(10, 10, 10), "10  0 0 0   0 0 0   0 0 0   10:10:10\n"},
      // A time the conversion cannot take (its year does not fit the calendar's field).
      {"unconvertible time",
       1,
       {2, 3, 4},
       {0, 0, 0, 0, 0, 0},
       std::time_t{INT64_MAX},
       "1  2 0 0   3 0 0   4 0 0   00:00:00\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("data.txt");
    generation = c.generation;
    setCounts(c.counts[0], c.counts[1], c.counts[2]);
    setAges(c.ages[0], c.ages[1], c.ages[2], c.ages[3], c.ages[4], c.ages[5]);
    records::testing::fixClock(c.time);
    EXPECT_EQ(appendQuietly(), "");
    EXPECT_EQ(readFile("data.txt"), c.line);
  }
}

TEST_F(StatisticsLogTest, EachCallAppendsOneWholeLineAndClosesTheFile) {
  writeFile("data.txt", "earlier\n");
  for (int32_t g = 0; g < 3; ++g) {
    generation = g;
    appendLogLine();
    EXPECT_FALSE(logFile.isOpen());
  }
  EXPECT_EQ(readFile("data.txt"),
            "earlier\n0  0 0 0   0 0 0   0 0 0   09:05:03\n1  0 0 0   0 0 0   0 0 0   09:05:03\n"
            "2  0 0 0   0 0 0   0 0 0   09:05:03\n");
  EXPECT_EQ(generation, 2);  // the log leaves the number alone
}

TEST_F(StatisticsLogTest, RemovedDuringTheRunTheFileComesBackWithTheNextLine) {
  generation = 1;
  appendLogLine();
  fs::remove("data.txt");
  generation = 2;
  appendLogLine();
  EXPECT_EQ(readFile("data.txt"), "2  0 0 0   0 0 0   0 0 0   09:05:03\n");
}

// Each way "data.txt" cannot be opened, even by root: the line is lost, the reason said once
// for as long as it lasts, and once the file can be opened again the next line follows the
// last one written, and that is said too.
TEST_F(StatisticsLogTest, AnUnopenableFileCostsOnlyItsLinesAndIsSaidOnce) {
  struct Case {
    const char* what;
    void (*block)();
    const char* reason;
  };
  const Case cases[] = {
      {"a directory in its place", [] { fs::create_directory("data.txt"); }, "Is a directory"},
      {"a link into a missing directory", [] { fs::create_symlink("missing/data.txt", "data.txt"); },
       "No such file or directory"},
      {"a link to itself", [] { fs::create_symlink("data.txt", "data.txt"); }, "Too many levels of symbolic links"},
      {"a FIFO that nobody reads", [] { ASSERT_EQ(mkfifo("data.txt", 0644), 0); }, "a pipe that nobody reads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove("data.txt");
    generation = 1;
    appendLogLine();
    fs::rename("data.txt", "kept.txt");
    c.block();
    generation = 2;
    EXPECT_EQ(appendQuietly(), std::string("data.txt cannot be written: ") + c.reason + "\n");
    EXPECT_TRUE(logFile.failed());
    EXPECT_EQ(appendQuietly(), "");
    fs::remove("data.txt");
    fs::rename("kept.txt", "data.txt");
    generation = 3;
    EXPECT_EQ(appendQuietly(), "data.txt can be written again\n");
    EXPECT_EQ(readFile("data.txt"), "1  0 0 0   0 0 0   0 0 0   09:05:03\n3  0 0 0   0 0 0   0 0 0   09:05:03\n");
  }
}

TEST_F(StatisticsLogTest, AWorkingDirectoryThatIsGoneCostsLinesAndIsSaidOnce) {
  const fs::path gone = scratch.path() / "gone";
  fs::create_directory(gone);
  fs::current_path(gone);
  fs::remove(gone);
  EXPECT_EQ(appendQuietly(), "data.txt cannot be written: No such file or directory\n");
  EXPECT_EQ(appendQuietly(), "");
  fs::current_path(scratch.path());
  EXPECT_EQ(appendQuietly(), "data.txt can be written again\n");
  EXPECT_EQ(readFile("data.txt"), "0  0 0 0   0 0 0   0 0 0   09:05:03\n");
}

// On a full device nothing reaches the file; what the stream could not write must not turn
// up later in front of the next line.
TEST_F(StatisticsLogTest, OnAFullDeviceLinesAreLostAndTheNextOneIsWhole) {
  fs::create_symlink("/dev/full", "data.txt");
  generation = 1;
  EXPECT_EQ(appendQuietly(), "data.txt cannot be written: No space left on device\n");
  generation = 2;
  EXPECT_EQ(appendQuietly(), "");
  EXPECT_TRUE(logFile.failed());
  fs::remove("data.txt");
  generation = 3;
  EXPECT_EQ(appendQuietly(), "data.txt can be written again\n");
  EXPECT_FALSE(logFile.failed());
  EXPECT_EQ(readFile("data.txt"), "3  0 0 0   0 0 0   0 0 0   09:05:03\n");
}

TEST_F(StatisticsLogTest, StartUpEmptiesOrCreatesTheFileOrSaysWhyNot) {
  const std::string probe = STARTUP_PROBE;
  const std::string quiet = " >" + (scratch.path() / "out").string() + " 2>&1";

  const fs::path full = scratch.path() / "full";
  fs::create_directory(full);
  writeFile(full / "data.txt", "a line of an earlier run\n");
  EXPECT_EQ(run("cd " + full.string() + " && " + probe + quiet), 0);
  EXPECT_TRUE(fs::exists(full / "data.txt"));
  EXPECT_EQ(readFile(full / "data.txt"), "");

  const fs::path empty = scratch.path() / "empty";
  fs::create_directory(empty);
  EXPECT_EQ(run("cd " + empty.string() + " && " + probe + quiet), 0);
  EXPECT_TRUE(fs::exists(empty / "data.txt"));
  EXPECT_EQ(fs::file_size(empty / "data.txt"), 0u);

  const fs::path blocked = scratch.path() / "blocked";
  fs::create_directories(blocked / "data.txt");
  EXPECT_EQ(run("cd " + blocked.string() + " && " + probe + quiet), 0);
  EXPECT_EQ(readFile(scratch.path() / "out"), "data.txt cannot be written: Is a directory\n");
}

// At a file-size limit (a full disk cuts a write short the same way) the line that does not
// fit is taken back off the file, so the file ends in a whole line; the run goes on, and the
// limit is said once.
TEST_F(StatisticsLogTest, ALineCutShortByAFileSizeLimitIsTakenBackOff) {
  const fs::path dir = scratch.path() / "limit";
  fs::create_directory(dir);
  const std::string out = (scratch.path() / "out").string();
  // 512 bytes hold 10 lines of 36 and 4 of 37; the 15th is cut. SIGXFSZ stays ignored
  // across the exec.
  const std::string command =
      "cd " + dir.string() + " && ulimit -f 1 && trap '' XFSZ && " + LOG_WRITER + " 20 >" + out + " 2>&1";
  ASSERT_EQ(run("sh -c \"" + command + "\""), 0);
  EXPECT_EQ(readFile(out), "data.txt cannot be written: File too large\n");
  const std::string log = readFile(dir / "data.txt");
  ASSERT_EQ(log.size(), 10u * 36u + 4u * 37u) << log;
  EXPECT_EQ(log.substr(log.size() - 37, 4), "13  ");
  EXPECT_EQ(log.back(), '\n');
}

TEST_F(StatisticsLogTest, ARunStartsTheFileAfreshWithOneLinePerUpdate) {
  const fs::path dir = scratch.path() / "run";
  fs::create_directory(dir);
  writeFile(dir / "data.txt", "old\n");
  ASSERT_EQ(run("cd " + dir.string() + " && " + LOG_WRITER + " 3"), 0);
  const std::string log = readFile(dir / "data.txt");
  const std::size_t lineLength = std::string("0  0 0 0   0 0 0   0 0 0   hh:mm:ss\n").size();
  ASSERT_EQ(log.size(), 3 * lineLength) << log;
  for (std::size_t line = 0; line < 3; ++line) {
    const std::string expected = std::to_string(line) + "  0 0 0   0 0 0   0 0 0   ";
    EXPECT_EQ(log.substr(line * lineLength, expected.size()), expected) << log;
    EXPECT_EQ(log[(line + 1) * lineLength - 1], '\n') << log;
  }
}

// A truly read-only working directory, through a read-only bind mount in a mount namespace of
// its own (where the machine allows one): the run goes on and leaves the old file as it was.
TEST_F(StatisticsLogTest, AReadOnlyWorkingDirectoryCostsEveryLineAndTheRunGoesOn) {
  const fs::path dir = scratch.path() / "readonly";
  fs::create_directory(dir);
  writeFile(dir / "data.txt", "old\n");
  const std::string d = dir.string();
  const std::string mount = "mount --bind " + d + " " + d + " && mount -o remount,bind,ro " + d;
  if (run("unshare -m sh -c '" + mount + "' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no read-only bind mount here";
  const std::string out = (scratch.path() / "out").string();
  const std::string command = "unshare -m sh -c '" + mount + " && cd " + d + " && ! touch probe 2>/dev/null && " +
                              LOG_WRITER + " 5 >" + out + " 2>&1'";
  EXPECT_EQ(run(command), 0);
  EXPECT_EQ(readFile(out), "data.txt cannot be written: Read-only file system\n");
  EXPECT_EQ(readFile(dir / "data.txt"), "old\n");
}
