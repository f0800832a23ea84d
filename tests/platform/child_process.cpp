/*
 * Runs a program as a child with its stdout and stderr on two pipes and collects both under
 * deadlines. readSome is the single reader: stdout is kept as raw text, stderr is split into
 * complete lines, and waitForLine, readFor and waitForExit all drive it. reaped_ records that the
 * child has been waited for, so signal and the destructor leave alone a pid that may have been
 * reused; the destructor kills and reaps a child that is still running.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform_tests {

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::vector<EnvironmentChange>& environment,
                           int keepFd) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return;
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // Dies with the test, however the test ends: no server or window outlives it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before the death signal was set, that signal would never come, so the
    // child exits at once.
    if (getppid() != parent) _exit(127);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // After dup2 the original pipe ends are closed, so the parent sees end of file once the
    // child's standard streams close.
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    for (const EnvironmentChange& change : environment) {
      if (change.value)
        setenv(change.name.c_str(), change.value->c_str(), 1);
      else
        unsetenv(change.name.c_str());
    }
    // Every descriptor from 3 to 255 other than keepFd is closed, so the program does not inherit
    // other pipes or files of the test process.
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // The parent closes its copies of the write ends; otherwise read would never return 0.
  close(out[1]);
  close(err[1]);
  stdoutFd_ = out[0];
  stderrFd_ = err[0];
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {stdoutFd_, stderrFd_})
    if (fd >= 0) close(fd);
}

bool ChildProcess::readSome(std::chrono::steady_clock::time_point deadline) {
  pollfd fds[2] = {{stdoutFd_, POLLIN, 0}, {stderrFd_, POLLIN, 0}};
  if (stdoutFd_ < 0 && stderrFd_ < 0) return false;
  auto left = std::chrono::duration_cast<Milliseconds>(deadline - std::chrono::steady_clock::now()).count();
  // A timeout or a poll error still returns true, so reading stops only once both pipes are
  // closed. Poll skips an entry whose descriptor is -1.
  if (poll(fds, 2, static_cast<int>(std::max<long>(left, 0))) <= 0) return true;
  char chunk[4096];
  for (pollfd& fd : fds) {
    if (fd.fd < 0 || (fd.revents & (POLLIN | POLLHUP)) == 0) continue;
    ssize_t n = read(fd.fd, chunk, sizeof chunk);
    // End of file or a read error closes that stream and marks it -1.
    if (n <= 0) {
      close(fd.fd);
      (fd.fd == stdoutFd_ ? stdoutFd_ : stderrFd_) = -1;
      continue;
    }
    if (fd.fd == stdoutFd_) {
      stdout_.append(chunk, static_cast<size_t>(n));
      continue;
    }
    partialLine_.append(chunk, static_cast<size_t>(n));
    // Only complete lines are moved: a chunk "a\nb" adds "a" and keeps "b" for the next chunk.
    for (size_t end; (end = partialLine_.find('\n')) != std::string::npos;) {
      lines_.push_back(partialLine_.substr(0, end));
      partialLine_.erase(0, end + 1);
    }
  }
  return true;
}

bool ChildProcess::waitForLine(const std::string& line, Milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return true;
    // Checks once more after the last read, since that read may have delivered the line.
    if (std::chrono::steady_clock::now() >= deadline || !readSome(deadline))
      return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
}

void ChildProcess::readFor(Milliseconds time) {
  auto deadline = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < deadline)
    if (!readSome(deadline)) std::this_thread::sleep_until(deadline);
}

int ChildProcess::countLinesStartingWith(const std::string& prefix) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

void ChildProcess::signal(int number) const {
  if (pid_ > 0 && !reaped_) kill(pid_, number);
}

std::optional<int> ChildProcess::waitForExit(Milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    int status = 0;
    // A non-blocking wait, alternated with short reads so that a child filling a pipe is not left
    // stuck writing.
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reaped_ = true;
      if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
      break;
    }
    // On timeout the child is killed and exitCode_ stays empty; a child ended by a signal also
    // leaves it empty.
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      reaped_ = true;
      break;
    }
    readSome(std::min(deadline, std::chrono::steady_clock::now() + Milliseconds(10)));
  }
  // Collects output still in the pipes for up to 500 ms, or until both pipes close.
  auto drained = std::chrono::steady_clock::now() + Milliseconds(500);
  while (std::chrono::steady_clock::now() < drained && readSome(drained)) {
  }
  return exitCode_;
}

std::pair<int, std::string> runShell(const std::string& commandLine, int seconds) {
  std::string bounded = "timeout -s KILL " + std::to_string(seconds) + " sh -c '" + commandLine + "' 2>/dev/null";
  FILE* pipe = popen(bounded.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  int status = pclose(pipe);
  // A shell that could not be started or did not exit normally gives -1; its stderr was discarded.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace platform_tests
