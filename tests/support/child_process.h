#pragma once
// A program that a test runs as a child process: started in a working directory of its own
// with a changed environment, its standard output and error going to files there (so that it
// never blocks on a stream nobody reads), watched with deadlines, signalled, and killed with
// SIGKILL (SDL turns SIGTERM into a quit message) if it outlives the test. It dies with the
// test however the test ends, so no program, server or window outlives it.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"  // readFile, splitLines and makeWorkDir come with the helper

struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;  // none: unset
};

class ChildProcess {
public:
  // Starts `command` (looked up on PATH when its first word has no slash) in `workDir`, its
  // standard output going to workDir/stdout.txt and its standard error to workDir/stderr.txt,
  // with the test's environment changed by `environment`. DISPLAY and WAYLAND_DISPLAY are
  // removed unless `environment` sets them: no child reaches the developer's screen by chance.
  // In sanitizer builds the child's reports go to files in workDir (see sanitizerReports).
  // `inChild`, when given, runs in the child just before the program starts, to change its
  // descriptors, directory or limits; after it the descriptors above standard error are
  // closed, all but `keepFd` (when not -1), which the child keeps under its number.
  ChildProcess(const std::vector<std::string>& command, const std::string& workDir,
               const std::vector<EnvironmentChange>& environment = {}, const std::function<void()>& inChild = nullptr,
               int keepFd = -1);
  ~ChildProcess();  // kills the child if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // What the child wrote so far on standard output, and on standard error.
  std::string output() const;
  std::string errors() const;
  // Standard error's whole lines so far: a last line still without its end is left out.
  std::vector<std::string> errorLines() const;
  int countErrorLinesStartingWith(const std::string& prefix) const;

  // Waits until standard output holds at least `lines` whole lines; false when the time is up
  // or the child ended first.
  bool waitForLines(size_t lines, std::chrono::milliseconds timeout);
  // Waits until standard error holds `line` as a whole line; false as above.
  bool waitForErrorLine(const std::string& line, std::chrono::milliseconds timeout);

  void signal(int number) const;
  // The exit code, or 128 + the signal's number when a signal ended it; -1 when the time is
  // up (the child is killed then).
  int wait(std::chrono::milliseconds timeout);

  // What AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer or ThreadSanitizer
  // reported in the child; empty when nothing (or in a build without them).
  std::string sanitizerReports() const;

private:
  // Looks until `ready` holds, the time is up or the child ended (then once more: the last
  // lines may have come with the exit).
  bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);
  // Reaps the child if it ended; true once it is reaped.
  bool reapIfEnded();

  pid_t pid_ = -1;
  std::string workDir_;
  bool reaped_ = false;
  int status_ = -1;  // as wait returns it, once reaped
};

// Runs a shell command line (bounded by `timeout -s KILL`), returns its exit code and stdout.
std::pair<int, std::string> runShell(const std::string& commandLine, int seconds = 20);
