/*
 * Tests the platform layer's threads, process exit and clock. The thread tests share three atomic
 * flags with waitingThread. Each test clears them; the thread raises started, waits until release
 * and then raises finished. becomesTrue polls with a ten-second limit, so a broken layer fails
 * instead of hanging. runInChild forks so that ExitProcess ends only the child, and the parent
 * collects the child's piped stdout and exit code.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>

#include "platform/win32.h"

namespace {

std::atomic<bool> started{false};
std::atomic<bool> release{false};
std::atomic<bool> finished{false};

DWORD waitingThread(void*) {
  started = true;
  while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  finished = true;
  return 0;
}

// Polls the flag for up to ten seconds; true once it is set.
bool becomesTrue(const std::atomic<bool>& flag) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!flag && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return flag;
}

TEST(Threads, CreateThreadRunsAtOnceAndWaitJoinsIt) {
  started = false;
  release = false;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, waitingThread, nullptr, 0, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(becomesTrue(started)) << "nobody resumed it: it must start by itself";
  // release is still false, so a 10 ms wait must time out; the wait may not return while the
  // thread runs.
  EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
  release = true;
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
  EXPECT_TRUE(CloseHandle(thread));
  // A second close of the same handle fails.
  EXPECT_FALSE(CloseHandle(thread));
}

TEST(Threads, ClosingTheHandleOfARunningThreadLetsItFinish) {
  started = false;
  release = false;
  finished = false;
  HANDLE thread = CreateThread(nullptr, 0, waitingThread, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_TRUE(becomesTrue(started));
  EXPECT_TRUE(CloseHandle(thread)) << "closing the handle of a running thread";
  release = true;
  EXPECT_TRUE(becomesTrue(finished)) << "the thread ran on to its end after its handle was closed";
}

// Runs `body` in a child whose stdout is a pipe (so it is fully buffered, as under a
// supervisor); gives back what the child wrote and its exit status.
std::pair<std::string, int> runInChild(void (*body)()) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {"", -1};
  // Flushes the parent's buffers before fork, so the child does not inherit pending output and
  // write it into the pipe.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    // With full buffering, the printed text stays in memory unless something flushes it. The
    // expected output therefore appears only if ExitProcess flushes.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    body();
    // Reached only if body returns; code 99 then shows that ExitProcess did not end the child.
    _exit(99);
  }
  close(pipeEnds[1]);
  std::string output;
  char chunk[256];
  // Reads until end of file. This arrives only once every write end is closed, which is why the
  // parent closes its own before reading.
  for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) output.append(chunk, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // -1 when the child did not exit normally, for example if a signal ended it.
  return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(Process, ExitProcessFlushesBothStreamsAndRunsNoExitHandlers) {
  auto [output, code] = runInChild([] {
    std::atexit([] { std::printf("atexit ran"); });
    std::printf("C stream;");
    std::cout << "C++ stream;";
    ExitProcess(7);
  });
  EXPECT_EQ(output, "C stream;C++ stream;");
  EXPECT_EQ(code, 7);
}

TEST(Clock, Time64IsTheCalendarTimeInSeconds) {
  int64_t stored = 0;
  int64_t before = static_cast<int64_t>(std::time(nullptr));
  int64_t now = _time64(&stored);
  int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_EQ(stored, now);
  EXPECT_GE(now, before);
  EXPECT_LE(now, after);
  // The null-pointer form must give the same time to within a 100000-second block.
  EXPECT_EQ(_time64(nullptr) / 100000, now / 100000);
}

}  // namespace
