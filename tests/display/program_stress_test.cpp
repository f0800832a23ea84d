// End-to-end: the two threads under load. While generations run, the interface thread gets a
// burst of repaints, each a statistics update of its own; none may mix with the loop's.
#include "child_process.h"
#include "program_lines.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <string>

using namespace std::chrono_literals;

TEST(ProgramStress, ABurstOfRepaintsLosesAndRepeatsNoGenerationNumber) {
  constexpr size_t repaints = 200;
  const std::string dir = makeWorkDir("repaints");
  ChildProcess run({TERRIVALE_DRIVER, "--repaints", std::to_string(repaints)}, dir);
  // The burst comes once three lines are out; then a few generations more.
  ASSERT_TRUE(run.waitForLines(3 + repaints + 5, 300s));
  run.signal(SIGTERM);
  EXPECT_GE(expectCleanEndWithEveryLine(run, dir).size(), 3 + repaints + 5);
}
