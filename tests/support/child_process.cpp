/*
 * Starts a test's child program after a fork, with an environment built beforehand and its
 * standard streams sent to files in its working directory. The test then polls those files and the
 * child's state. reapIfEnded is the one place that collects a normal exit and records status_.
 * reaped_ keeps signal and the destructor from touching a process already collected. runShell is
 * separate: it runs a shell line through popen under a time bound.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

// The process's own environment list, copied by childEnvironment as the base for the child's.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long the waits sleep between looks at the child and its files.
constexpr std::chrono::milliseconds lookInterval{10};
// Each of these is set in every child, so whichever sanitizer a build uses writes to files in the
// working directory.
constexpr const char* sanitizerOptionNames[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"};
// The sanitizers' log_path makes each reporting process write a file whose name starts with this.
constexpr const char* reportPrefix = "sanitizer-report";

// The child's environment as "NAME=value" entries, made before the fork: the child of a
// process with threads may not allocate.
std::vector<std::string> childEnvironment(const std::vector<EnvironmentChange>& changes, const std::string& workDir) {
  // A map keeps one value per name, sorted; emplace keeps the first when environ holds a name
  // twice.
  std::map<std::string, std::string> values;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const size_t equals = text.find('=');
    if (equals != std::string::npos) values.emplace(text.substr(0, equals), text.substr(equals + 1));
  }
  // Removed before the changes apply, so a change can still set them.
  values.erase("DISPLAY");
  values.erase("WAYLAND_DISPLAY");
  for (const EnvironmentChange& change : changes) {
    if (change.value)
      values[change.name] = *change.value;
    else
      values.erase(change.name);
  }
  // The options given stay; later ones win over earlier ones. The list of suppressions used
  // (the system libraries' leaks) is no report.
  for (const char* name : sanitizerOptionNames) {
    // operator[] adds an empty entry when unset, so the joining colon appears only after existing
    // options: "detect_leaks=1" becomes
    // "detect_leaks=1:print_suppressions=0:log_path=<workDir>/sanitizer-report".
    std::string& options = values[name];
    options +=
        (options.empty() ? "" : ":") + std::string("print_suppressions=0:log_path=") + workDir + "/" + reportPrefix;
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : values) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers point into `texts`, which must outlive them unchanged; the final null ends the list
// as exec requires.
std::vector<char*> pointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& workDir,
                           const std::vector<EnvironmentChange>& environment, const std::function<void()>& inChild,
                           int keepFd)
    : workDir_(workDir) {
  // All allocation happens here, before fork; env, argv and envp stay alive in this frame until
  // exec.
  const std::vector<std::string> env = childEnvironment(environment, workDir);
  std::vector<char*> argv = pointersTo(command), envp = pointersTo(env);
  const std::string stdoutPath = workDir + "/stdout.txt", stderrPath = workDir + "/stderr.txt";
  // Taken before the fork so the child can tell whether its parent already died.
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) {
    reaped_ = true;  // nothing to wait for: wait gives -1
    return;
  }
  if (pid_ == 0) {
    // Only a parent that dies after this call kills the child, hence the check on the next line.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);  // the test ended before the line above
    if (chdir(workDir.c_str()) != 0) _exit(127);
    const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(127);
    // Only after this do the child's own writes, inChild's among them, go to the files instead of
    // the test's streams.
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    if (inChild) inChild();
    // Closes descriptors 3 to 255 except keepFd, after inChild so descriptors it opens are closed
    // too.
    for (int fd = STDERR_FILENO + 1; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    // Searches PATH when argv[0] has no slash; on failure the child exits 127, as a shell does for
    // a missing command.
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

ChildProcess::~ChildProcess() {
  // SIGKILL and then a blocking wait, so no child stays behind as a zombie.
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string ChildProcess::output() const { return readFile(workDir_ + "/stdout.txt"); }

std::string ChildProcess::errors() const { return readFile(workDir_ + "/stderr.txt"); }

std::vector<std::string> ChildProcess::errorLines() const {
  const std::string text = errors();
  // Cuts after the last newline; with none, npos + 1 wraps to 0 and nothing is kept.
  // "first\nsecond" yields {"first"}.
  return splitLines(text.substr(0, text.rfind('\n') + 1));
}

int ChildProcess::countErrorLinesStartingWith(const std::string& prefix) const {
  const std::vector<std::string> lines = errorLines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

bool ChildProcess::reapIfEnded() {
  if (reaped_) return true;
  int status = 0;
  // WNOHANG gives 0 while the child runs, and an error gives -1; both leave it unreaped.
  if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
  reaped_ = true;
  // A child ended by SIGTERM (15) gives 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return true;
}

bool ChildProcess::waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (ready()) return true;
    // Once reaped, ready has just been checked after the reap, so the last output was seen.
    if (reaped_ || Clock::now() >= deadline) return false;
    // When this call reaps the child it skips the sleep, so ready is tried once more at once.
    if (!reapIfEnded()) std::this_thread::sleep_for(std::min<Clock::duration>(lookInterval, deadline - Clock::now()));
  }
}

bool ChildProcess::waitForLines(size_t lines, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        const std::string text = output();
        return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= lines;
      },
      timeout);
}

bool ChildProcess::waitForErrorLine(const std::string& line, std::chrono::milliseconds timeout) {
  return waitUntil(
      [&] {
        const std::vector<std::string> lines = errorLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
      },
      timeout);
}

void ChildProcess::signal(int number) const {
  // After reaping, the id may belong to another process, so it is not signalled.
  if (!reaped_) kill(pid_, number);
}

int ChildProcess::wait(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!reapIfEnded()) {
    // Past the deadline the child is killed and collected, and status_ becomes -1 even if it ended
    // meanwhile.
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      reaped_ = true;
      status_ = -1;
      break;
    }
    std::this_thread::sleep_for(lookInterval);
  }
  return status_;
}

std::string ChildProcess::sanitizerReports() const {
  // Each report file is named after the prefix and the reporting process's id.
  std::string reports;
  // Report files are concatenated in the iterator's order, which is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(workDir_))
    if (entry.path().filename().string().rfind(reportPrefix, 0) == 0) reports += readFile(entry.path().string());
  return reports;
}

std::pair<int, std::string> runShell(const std::string& commandLine, int seconds) {
  // The command line is put inside single quotes, and the shell's standard error is dropped.
  std::string bounded = "timeout -s KILL " + std::to_string(seconds) + " sh -c '" + commandLine + "' 2>/dev/null";
  FILE* pipe = popen(bounded.c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  std::string output;
  char chunk[4096];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  int status = pclose(pipe);
  // A status that is not a normal exit gives -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
