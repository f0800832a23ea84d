#pragma once
// Runs a program as a child process in a working directory of its own, its standard output
// going to a file, so that tests can watch it as a user's console would and end it by signal.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/files.h"  // readFile, splitLines and makeWorkDir come with the helper

class ChildProcess {
public:
  // Starts `argv` in `workDir` with `extraEnv` ("NAME=value") added and DISPLAY removed
  // unless `keepDisplay`; stdout goes to workDir/stdout.txt, stderr to workDir/stderr.txt.
  // `inChild`, when given, runs in the child just before the program starts, to change its
  // descriptors or limits. In sanitizer builds the child's reports go to files in workDir
  // (see sanitizerReports).
  ChildProcess(const std::vector<std::string>& argv, const std::string& workDir,
               const std::vector<std::string>& extraEnv = {}, bool keepDisplay = false,
               const std::function<void()>& inChild = nullptr);
  ~ChildProcess();  // kills the child if it still runs

  // Waits until stdout holds at least `lines` whole lines; false on timeout or exit first.
  bool waitForLines(size_t lines, std::chrono::milliseconds timeout);
  void signal(int sig);
  // The exit code, or 128 + signal when killed; -1 on timeout (then the child is killed).
  int wait(std::chrono::milliseconds timeout);
  std::string output() const;
  std::string errors() const;
  // What AddressSanitizer, LeakSanitizer, UndefinedBehaviorSanitizer or ThreadSanitizer
  // reported in the child; empty when nothing (or in a build without them).
  std::string sanitizerReports() const;
  pid_t pid() const { return pid_; }

private:
  pid_t pid_ = -1;
  std::string workDir_;
  std::string stdoutPath_;
  bool reaped_ = false;
  int lastStatus_ = -1;
};
