// End-to-end: the real program, headless, as a user runs it.
#include "program_lines.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

using namespace std::chrono_literals;

namespace {

const std::string program = TERRIVALE_BINARY;
const std::string driver = TERRIVALE_DRIVER;
// Every default run starts with this line; the ignored arguments and an allocation limit beyond
// seeding must not change it.
const std::string firstLine = "gen 0  carn 1000  0  0  herb 9000  0  0  plant 6000 0 0";

// Seeding builds 800000 plants, 400000 herbivores and 4000 carnivores, in that order.
constexpr long lastOrganism = 1204000;

}  // namespace

TEST(Program, ConsoleAndLogGetOneLinePerUpdateUntilSigterm) {
  const std::string dir = makeWorkDir("lines");
  // The extra arguments are there to show that the program ignores them.
  ChildProcess run({program, "--ignored", "arguments"}, dir);
  // Six lines before the signal, so at least six must be whole in both console and log.
  ASSERT_TRUE(run.waitForLines(6, 120s));
  run.signal(SIGTERM);
  const auto lines = expectCleanEndWithEveryLine(run, dir);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], firstLine);
}

TEST(Program, SameStartTimeGivesTheSameRun) {
  if (fakeTimePreload().empty()) GTEST_SKIP() << "libfaketime is not installed";
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    const std::string dir = makeWorkDir("clock" + std::to_string(i));
    // Both runs start their clock at the same moment, so their first eight lines must match.
    ChildProcess run({program}, dir, clockStartingAt(1750000000));
    ASSERT_TRUE(run.waitForLines(8, 120s));
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(60s), 0);
    EXPECT_EQ(run.sanitizerReports(), "");
    auto lines = splitLines(run.output());
    // resize pads a short run with empty lines; the search for "gen 7  " below shows that the runs
    // really reached eight generations.
    lines.resize(8);
    std::string joined;
    for (const auto& l : lines) joined += l + "\n";
    runs.push_back(joined);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("gen 7  "), std::string::npos);
}

TEST(Program, AKindAtTwoOrFewerEndsTheRunAfterThatGenerationsLine) {
  const std::string dir = makeWorkDir("extinct");
  // With two carnivores the kind is at the limit from the start, so the run ends after generation
  // 1's line: two console lines and two log lines.
  ChildProcess run({driver, "--carnivores", "2"}, dir);
  EXPECT_EQ(run.wait(120s), 0);
  EXPECT_EQ(run.sanitizerReports(), "");
  const auto lines = splitLines(run.output());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "gen 0  carn 2  0  0  herb 9000  0  0  plant 6000 0 0");
  const auto last = consoleNumbers(lines[1]);
  ASSERT_EQ(last.size(), 10u);
  EXPECT_EQ(last[0], 1);
  EXPECT_LE(last[1], 2);
  EXPECT_EQ(splitLines(readFile(dir + "/data.txt")).size(), 2u);
}

// The first allocation, either side of each change of kind, and the last: every organism
// built before the failure stays the program's until it ends, so none may show as a leak.
TEST(Program, MemoryThatCannotBeHadEndsWithItsMessageAndCodeOne) {
  std::vector<std::vector<std::string>> cases = {{"--fail-grid"}};
  // 800000 plants end at 800000 and the herbivores at 1200000, so each pair straddles a change of
  // kind; 1204000 is the last carnivore.
  for (long n : {1L, 2L, 600000L, 800000L, 800001L, 1200000L, 1200001L, lastOrganism - 1, lastOrganism})
    cases.push_back({"--fail-organism", std::to_string(n)});
  for (const auto& args : cases) {
    SCOPED_TRACE(args.back());
    std::vector<std::string> argv{driver};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string dir = makeWorkDir("memory");
    ChildProcess run(argv, dir);
    // Code 1 with the memory message as the console's only output: no statistics line appears.
    EXPECT_EQ(run.wait(120s), 1);
    EXPECT_EQ(run.sanitizerReports(), "");
    EXPECT_EQ(run.output(), "error, not enough memory available\n");
    EXPECT_EQ(readFile(dir + "/data.txt"), "");  // emptied at start, no update ran
  }
}

TEST(Program, OneMoreOrganismThanSeedingBuildsIsNeverAskedFor) {
  const std::string dir = makeWorkDir("memory-enough");
  // 1204001 lies beyond the last organism seeding builds, so that allocation is never reached and
  // the run starts as usual.
  ChildProcess run({driver, "--fail-organism", std::to_string(lastOrganism + 1)}, dir);
  ASSERT_TRUE(run.waitForLines(1, 120s));
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait(60s), 0);
  EXPECT_EQ(run.sanitizerReports(), "");
  EXPECT_EQ(splitLines(run.output())[0], firstLine);
}
