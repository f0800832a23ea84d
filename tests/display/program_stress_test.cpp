// End-to-end: the two threads under load. While generations run, the interface thread gets a
// burst of repaints, each a statistics update of its own; none may mix with the loop's.
#include "program_lines.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

using namespace std::chrono_literals;

TEST(ProgramStress, ABurstOfRepaintsLosesAndRepeatsNoGenerationNumber) {
  constexpr size_t repaints = 200;
  const std::string dir = makeWorkDir("repaints");
  ChildProcess run({TERRIVALE_DRIVER, "--repaints", std::to_string(repaints)}, dir);
  // The burst comes once three lines are out; each repaint waits at most one phase of the
  // loop, so the burst takes some fifty generations. Then a few more, unless a kind runs out
  // first and the run ends by itself.
  const size_t expected = 3 + repaints + 5;
  if (run.waitForLines(expected, 300s)) run.signal(SIGTERM);
  const auto console = expectCleanEndWithEveryLine(run, dir);
  if (console.size() < expected && !console.empty()) {
    const auto last = consoleNumbers(console.back());
    ASSERT_EQ(last.size(), 10u);
    EXPECT_TRUE(last[1] <= 2 || last[4] <= 2 || last[7] <= 2)
        << "the run ended before the burst was through, with no kind run out: " << console.back();
  }
}
