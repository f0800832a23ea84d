#pragma once
// Child processes for tests that run a program of their own (the layer's test program, Xvfb,
// a window manager): started with a changed environment, their stdout and stderr read with
// deadlines, and killed with SIGKILL (SDL swallows SIGTERM) if they outlive the test.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform_tests {

using Milliseconds = std::chrono::milliseconds;

struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;  // none: unset
};

class ChildProcess {
public:
  // Starts the program; `keepFd`, when not -1, is handed to the child under the same number.
  ChildProcess(const std::vector<std::string>& command, const std::vector<EnvironmentChange>& environment,
               int keepFd = -1);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Reads until stderr holds the line, or the time is up.
  bool waitForLine(const std::string& line, Milliseconds timeout);
  // Reads what arrives during the time.
  void readFor(Milliseconds time);
  // The stderr lines read so far.
  const std::vector<std::string>& lines() const { return lines_; }
  int countLinesStartingWith(const std::string& prefix) const;
  const std::string& output() const { return stdout_; }

  void signal(int number) const;
  // The exit code, or none if it did not end normally in time (it is killed then).
  std::optional<int> waitForExit(Milliseconds timeout);

private:
  // Reads whatever is there, waiting at most until the deadline; false once both pipes closed.
  bool readSome(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int stdoutFd_ = -1;
  int stderrFd_ = -1;
  std::string stdout_;
  std::string partialLine_;
  std::vector<std::string> lines_;
  std::optional<int> exitCode_;
  bool reaped_ = false;
};

// Runs a shell command line (bounded by `timeout -s KILL`), returns its exit code and stdout.
std::pair<int, std::string> runShell(const std::string& commandLine, int seconds = 20);

}  // namespace platform_tests
