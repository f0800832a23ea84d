// The child-process helper that the end-to-end and window tests stand on: a fault here would
// let them pass on a run that never happened as they think.
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

using namespace std::chrono_literals;

// Each case runs a shell script that ends one way, comparing wait's result with the status rule.
TEST(ChildProcess, WaitGivesTheExitCodeOrOneHundredTwentyEightAndTheSignal) {
  const struct {
    const char* script;
    int status;
  } cases[] = {{"exit 0", 0}, {"exit 3", 3}, {"kill -TERM $$", 128 + SIGTERM}, {"kill -KILL $$", 128 + SIGKILL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ChildProcess run({"sh", "-c", c.script}, makeWorkDir("child-status"));
    ASSERT_TRUE(run.started());
    EXPECT_EQ(run.wait(60s), c.status);
    // The second wait finds reaped_ set and returns the stored status with no deadline.
    EXPECT_EQ(run.wait(0ms), c.status) << "a reaped child keeps its status";
  }
}

TEST(ChildProcess, AChildThatOutlivesTheWaitIsKilled) {
  ChildProcess run({"sleep", "600"}, makeWorkDir("child-killed"));
  EXPECT_FALSE(run.waitForLines(1, 50ms));
  // sleep outlives the 50 ms, so wait kills it and returns -1.
  EXPECT_EQ(run.wait(50ms), -1);
  EXPECT_NE(kill(run.pid(), 0), 0) << "the child is gone";
}

TEST(ChildProcess, OnlyWholeLinesCountAndTheWaitsEndWithTheChild) {
  ChildProcess run({"sh", "-c", "echo one; printf two; echo first >&2; printf second >&2"}, makeWorkDir("child-lines"));
  // Only "one\n" ends with a newline, so two lines never appear; the wait ends when the child
  // exits, not after 60 s.
  EXPECT_FALSE(run.waitForLines(2, 60s));
  // With a zero timeout ready is still checked once, and one whole line is there.
  EXPECT_TRUE(run.waitForLines(1, 0ms));
  EXPECT_EQ(run.output(), "one\ntwo");
  // "second" has no newline, so errorLines never holds it.
  EXPECT_FALSE(run.waitForErrorLine("second", 60s));
  EXPECT_EQ(run.errorLines(), std::vector<std::string>{"first"});
  EXPECT_EQ(run.errors(), "first\nsecond");
  EXPECT_EQ(run.wait(0ms), 0);
}

TEST(ChildProcess, TheEnvironmentHasNoDisplayUnlessGivenAndTheChangesApply) {
  // Set in the test's own environment, which childEnvironment copies when each child is built.
  setenv("DISPLAY", ":98", 1);
  setenv("WAYLAND_DISPLAY", "wayland-98", 1);
  setenv("TERRIVALE_KEPT", "kept", 1);
  setenv("TERRIVALE_UNSET", "inherited", 1);
  setenv("TERRIVALE_CHANGED", "inherited", 1);
  const std::string script =
      "echo ${DISPLAY-none} ${WAYLAND_DISPLAY-none} ${TERRIVALE_KEPT-none} ${TERRIVALE_UNSET-none} "
      "${TERRIVALE_CHANGED-none}";
  const struct {
    std::vector<EnvironmentChange> changes;
    const char* seen;
  } cases[] = {
      {{}, "none none kept inherited inherited\n"},
      {{{"DISPLAY", ":5"}, {"TERRIVALE_UNSET", std::nullopt}, {"TERRIVALE_CHANGED", "changed"}},
       ":5 none kept none changed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    ChildProcess run({"sh", "-c", script}, makeWorkDir("child-environment"), c.changes);
    EXPECT_EQ(run.wait(60s), 0);
    EXPECT_EQ(run.output(), c.seen);
  }
  // Removed afterwards so later tests' children do not inherit them.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "TERRIVALE_KEPT", "TERRIVALE_UNSET", "TERRIVALE_CHANGED"})
    unsetenv(name);
}

// Xvfb writes its display number to the descriptor it is handed; every other one of the test's
// stays out of the child, or a server would hold the test's pipes open.
TEST(ChildProcess, TheStepInTheChildRunsAndOnlyTheKeptDescriptorStaysOpen) {
  int kept[2], other[2];
  ASSERT_EQ(pipe(kept), 0);
  ASSERT_EQ(pipe(other), 0);
  const std::string script = "pwd; echo handed >&" + std::to_string(kept[1]) + "; echo leaked >&" +
                             std::to_string(other[1]) + " 2>/dev/null || echo closed";
  // inChild runs after the constructor's chdir to the working directory, so pwd prints "/".
  ChildProcess run(
      {"sh", "-c", script}, makeWorkDir("child-descriptors"), {},
      [] {
        if (chdir("/") != 0) _exit(126);
      },
      kept[1]);
  // The test closes its write ends, so once the child is gone the reads below see end of file.
  close(kept[1]);
  close(other[1]);
  EXPECT_EQ(run.wait(60s), 0);
  EXPECT_EQ(run.output(), "/\nclosed\n");
  char text[16] = {};
  // Seven bytes: "handed\n".
  EXPECT_EQ(read(kept[0], text, sizeof text - 1), 7);
  EXPECT_STREQ(text, "handed\n");
  // The child closed other[1] before exec, so the write failed, "closed" was printed, and this
  // read gets end of file.
  EXPECT_EQ(read(other[0], text, sizeof text), 0) << "nothing came through the other pipe";
  close(kept[0]);
  close(other[0]);
}
