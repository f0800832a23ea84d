/*
 * Runs a program in a forked child whose environment is filtered, whose working directory is its
 * own and whose standard streams go to files, and lets a test poll that output, signal the child,
 * reap it and collect sanitizer report files. The constructor builds argv and envp before fork, so
 * the child, apart from inChild, only calls chdir, open, dup2 and execve. The methods
 * waitForLines, wait and signal, and the destructor, share reaped_ and lastStatus_, so the child
 * is reaped once and not signalled after that.
 */
#include "child_process.h"

#include "tests/support/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

constexpr const char* sanitizerOptionNames[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"};
constexpr const char* reportPrefix = "sanitizer-report";

// True when the entry sets one of the four option variables. Because rfind starts at 0 it tests
// the prefix: "ASAN_OPTIONS=x" matches but "MY_ASAN_OPTIONS=x" does not.
bool sanitizerOptions(const std::string& entry) {
  for (const char* name : sanitizerOptionNames)
    if (entry.rfind(std::string(name) + "=", 0) == 0) return true;
  return false;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& workDir,
                           const std::vector<std::string>& extraEnv, bool keepDisplay,
                           const std::function<void()>& inChild)
    : workDir_(workDir), stdoutPath_(workDir + "/stdout.txt") {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (!keepDisplay && (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0)) continue;
    // The inherited options are dropped here and appended again below with log_path added, so each
    // of the four variables appears once in env.
    if (sanitizerOptions(entry)) continue;
    env.push_back(entry);
  }
  // The caller's options stay; later ones win over earlier ones. The list of suppressions
  // used (the system libraries' leaks) is no report.
  for (const char* name : sanitizerOptionNames) {
    const char* given = std::getenv(name);
    std::string options = given != nullptr ? given : "";
    // With ASAN_OPTIONS=detect_leaks=1 given, the child gets
    // "ASAN_OPTIONS=detect_leaks=1:print_suppressions=0:log_path=<workDir>/sanitizer-report". With
    // nothing given, there is no leading colon.
    env.push_back(std::string(name) + "=" + options + (options.empty() ? "" : ":") +
                  "print_suppressions=0:log_path=" + workDir + "/" + reportPrefix);
  }
  for (const std::string& e : extraEnv) env.push_back(e);
  // The pointers point into argv and env, which stay alive in the child until execve replaces it.
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_ = fork();
  if (pid_ == 0) {
    // Every setup failure, and an execve that returns, ends the child with status 127, which wait
    // then reports.
    if (chdir(workDir.c_str()) != 0) _exit(127);
    int out = open(stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open((workDir + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    if (inChild) inChild();
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::waitForLines(size_t lines, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = output();
    size_t count = 0;
    for (char c : text) count += c == '\n';
    if (count >= lines) return true;
    if (reaped_) return false;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      // A normal exit gives its code; a child killed by SIGKILL (9) gives 137.
      lastStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      continue;  // read once more: the last lines may have come with the exit
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

void ChildProcess::signal(int sig) {
  if (!reaped_) kill(pid_, sig);
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  if (reaped_) return lastStatus_;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      reaped_ = true;
      lastStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return lastStatus_;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child is killed and reaped here, so the destructor does not kill it again, and each later
  // wait returns -1.
  kill(pid_, SIGKILL);
  waitpid(pid_, &status, 0);
  reaped_ = true;
  lastStatus_ = -1;
  return -1;
}

std::string ChildProcess::output() const { return readFile(stdoutPath_); }

std::string ChildProcess::errors() const { return readFile(workDir_ + "/stderr.txt"); }

std::string ChildProcess::sanitizerReports() const {
  // Each report file is named after the prefix and the reporting process's id.
  std::string reports;
  // directory_iterator throws std::filesystem::filesystem_error when workDir_ cannot be opened.
  for (const auto& entry : std::filesystem::directory_iterator(workDir_))
    if (entry.path().filename().string().rfind(reportPrefix, 0) == 0) reports += readFile(entry.path().string());
  return reports;
}
