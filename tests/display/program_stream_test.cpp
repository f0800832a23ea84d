// End-to-end: the real program when its standard streams are closed, its console takes no
// more output, a file-size limit cuts its log, or a signal comes at once after the start. The
// run goes on, or ends with code 0 in time, and every line it wrote is whole.
#include "program_lines.h"
#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string program = TERRIVALE_BINARY;
const std::string driver = TERRIVALE_DRIVER;
using Clock = std::chrono::steady_clock;

// A pipe that becomes the child's standard output (in inChild). Read by a thread of its own
// until the child is gone, unless `drained` is false: then nobody reads it, as a stopped
// pager, and it holds one page that a filler line all but fills, so the child's console
// blocks after a line or two.
class ConsolePipe {
public:
  explicit ConsolePipe(bool drained) {
    if (pipe(ends_) != 0) ADD_FAILURE() << "no pipe";
    if (!drained) {
      fcntl(ends_[0], F_SETPIPE_SZ, 4096);
      if (write(ends_[1], filler().data(), filler().size()) != static_cast<ssize_t>(filler().size()))
        ADD_FAILURE() << "the filler did not fit";
      return;
    }
    reader_ = std::thread([this] {
      char buffer[4096];
      for (ssize_t n; (n = read(ends_[0], buffer, sizeof buffer)) > 0;) {
        std::lock_guard hold(mutex_);
        text_.append(buffer, static_cast<size_t>(n));
      }
    });
  }
  ~ConsolePipe() {
    closeWriteEnd();
    if (reader_.joinable()) reader_.join();
    close(ends_[0]);
  }
  // For inChild: the write end becomes standard output.
  void becomeStandardOutput() const {
    dup2(ends_[1], STDOUT_FILENO);
    close(ends_[0]);
    close(ends_[1]);
  }
  // The parent's copy of the write end goes once the child has it, so that reading ends with
  // the child.
  void closeWriteEnd() {
    if (ends_[1] >= 0) close(ends_[1]);
    ends_[1] = -1;
  }
  int unread() const {
    int bytes = 0;
    ioctl(ends_[0], FIONREAD, &bytes);
    return bytes;
  }
  // All that was written: read by the thread, or now, once the child is gone.
  std::string text() {
    if (reader_.joinable()) {
      reader_.join();
      return text_;
    }
    std::string all;
    char buffer[4096];
    fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(ends_[0], buffer, sizeof buffer)) > 0;) all.append(buffer, static_cast<size_t>(n));
    EXPECT_EQ(all.substr(0, filler().size()), filler());
    return all.substr(std::min(all.size(), filler().size()));
  }
  size_t lines() {
    std::lock_guard hold(mutex_);
    return static_cast<size_t>(std::count(text_.begin(), text_.end(), '\n'));
  }

private:
  static const std::string& filler() {
    static const std::string line = std::string(4096 - 130, 'x') + "\n";
    return line;
  }

  int ends_[2] = {-1, -1};
  std::thread reader_;
  std::mutex mutex_;
  std::string text_;
};

ConsolePipe* consolePipe = nullptr;  // for the child's inChild, which takes no argument

// A clock start whose run goes 348 generations before a kind runs out (a run started at an
// arbitrary time may end by itself within tens).
std::vector<EnvironmentChange> longRun() { return clockStartingAt(1650000000); }

template <class Ready>
bool waitFor(Ready ready, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!ready()) {
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

size_t lineCount(const std::string& path) {
  const std::string text = readFile(path);
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The log's lines alone (no console to hold them against): whole, in the log's form, and
// numbered 0, 1, 2, … with none lost.
void expectWholeConsecutiveLogLines(const std::string& log) {
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
  static const std::regex form(R"((\d+)  \d+ \d+ \d+   \d+ \d+ \d+   \d+ \d+ \d+   \d\d:\d\d:\d\d)");
  const auto lines = splitLines(log);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, form)) << "log line " << i << ": " << lines[i];
    ASSERT_EQ(std::stoul(m[1]), i) << "log line " << i << ": " << lines[i];
  }
}

}  // namespace

// Closed at the start, a standard stream's number would go to the next file opened: the log,
// then the X connection, which then got the console's lines.
TEST(ProgramStreams, ClosedStandardStreamsAreOpenedOnDevNullAndTheRunGoesOn) {
  if (!XServer::installed(false)) GTEST_SKIP() << "Xvfb is not installed";
  XServer server(false);
  ASSERT_TRUE(server.started()) << server.problem();
  struct Case {
    const char* what;
    void (*inChild)();
    std::vector<int> closed;
  };
  const Case cases[] = {
      {"standard output", [] { close(STDOUT_FILENO); }, {1}},
      {"all three", [] { close(STDIN_FILENO), close(STDOUT_FILENO), close(STDERR_FILENO); }, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = makeWorkDir("closed-streams");
    ChildProcess run({program}, dir, {{"DISPLAY", server.display()}}, c.inChild);
    ASSERT_TRUE(waitFor([&] { return lineCount(dir + "/data.txt") >= 5; }, 120s));
    for (int descriptor : c.closed)
      EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(run.pid()) + "/fd/" + std::to_string(descriptor)),
                "/dev/null")
          << "descriptor " << descriptor;
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(10s), 0);
    EXPECT_EQ(run.sanitizerReports(), "");
    expectWholeConsecutiveLogLines(readFile(dir + "/data.txt"));
  }
}

// A file-size limit cuts a write short as a full disk does, and at the limit the file-size
// signal would end the run.
TEST(ProgramStreams, AtAFileSizeLimitTheLogKeepsWholeLinesAndTheRunGoesOn) {
  if (fakeTimePreload().empty()) GTEST_SKIP() << "libfaketime is not installed";
  constexpr rlim_t limit = 1000;  // some 20 log lines: the run is slow under the sanitizers
  const std::string dir = makeWorkDir("file-size-limit");
  ConsolePipe console(true);  // the console's own file would reach the limit first
  consolePipe = &console;
  ChildProcess run({program}, dir, longRun(), [] {
    consolePipe->becomeStandardOutput();
    const rlimit small{limit, limit};
    setrlimit(RLIMIT_FSIZE, &small);
  });
  console.closeWriteEnd();
  ASSERT_TRUE(waitFor([&] { return console.lines() >= 40; }, 120s));
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait(10s), 0);
  EXPECT_EQ(run.sanitizerReports(), "");
  // Only the log's lines count: libfaketime has its own complaints at the limit.
  std::string said;
  for (const std::string& line : splitLines(run.errors()))
    if (line.rfind("data.txt", 0) == 0) said += line + "\n";
  EXPECT_EQ(said, "data.txt cannot be written: File too large\n");
  const auto lines = expectConsecutiveLines(console.text());
  const std::string log = readFile(dir + "/data.txt");
  EXPECT_LE(log.size(), limit);
  EXPECT_GT(log.size(), limit - 50);
  EXPECT_EQ(expectRunOfTwins(log, lines), 0u);
  EXPECT_LT(splitLines(log).size(), lines.size());
}

namespace {

enum class Ending { sigterm, closeRequest };

// Runs the program with a console that nobody reads until it blocks, then ends it; it must be
// gone within two seconds with code 0, and what it wrote must be whole.
void endWithTheConsoleBlocked(Ending ending) {
  if (fakeTimePreload().empty()) GTEST_SKIP() << "libfaketime is not installed";
  constexpr auto closeAfter = 2500ms;
  const std::string dir = makeWorkDir("blocked-console");
  ConsolePipe console(false);
  consolePipe = &console;
  std::vector<std::string> argv{driver};
  if (ending == Ending::closeRequest) argv.insert(argv.end(), {"--close-after", std::to_string(closeAfter.count())});
  ChildProcess run(argv, dir, longRun(), [] { consolePipe->becomeStandardOutput(); });
  console.closeWriteEnd();
  // The first line comes right after seeding, when the close request's time starts.
  ASSERT_TRUE(waitFor([&] { return lineCount(dir + "/data.txt") >= 1; }, 120s));
  const auto seeded = Clock::now();
  ASSERT_TRUE(waitFor([&] { return console.unread() > 4096 - 80; }, 120s)) << "the console never filled";
  std::this_thread::sleep_for(200ms);  // the program is held in its write by now
  Clock::time_point asked = seeded + closeAfter;
  if (ending == Ending::sigterm) {
    asked = Clock::now();
    run.signal(SIGTERM);
  } else {
    ASSERT_LT(Clock::now(), asked) << "the console filled too late for this test";
  }
  EXPECT_EQ(run.wait(20s), 0);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
  EXPECT_LT(took, 2000ms);
  EXPECT_EQ(run.sanitizerReports(), "");
  const auto lines = expectConsecutiveLines(console.text());
  const std::string log = readFile(dir + "/data.txt");
  EXPECT_EQ(expectRunOfTwins(log, lines), 0u);
  // A line held in its write is lost whole; its log line comes after it, so is lost too.
  EXPECT_EQ(splitLines(log).size(), lines.size());
}

}  // namespace

TEST(ProgramStreams, SigtermEndsWithinTwoSecondsWhenNobodyReadsTheConsole) {
  endWithTheConsoleBlocked(Ending::sigterm);
}

TEST(ProgramStreams, ACloseRequestEndsWithinTwoSecondsWhenNobodyReadsTheConsole) {
  endWithTheConsoleBlocked(Ending::closeRequest);
}

// From the start: before the window exists, during seeding, in the first generations, with
// no display and on Xvfb. The log's file appears during static initialisation, after the
// handlers are in place.
TEST(ProgramSignal, ASignalAtOnceAfterTheStartEndsTheRunAtItsFirstPhaseBoundaryWithCodeZero) {
  std::unique_ptr<XServer> server;
  if (XServer::installed(false)) {
    server = std::make_unique<XServer>(false);
    ASSERT_TRUE(server->started()) << server->problem();
  }
  for (bool onDisplay : {false, true}) {
    if (onDisplay && server == nullptr) {
      ADD_FAILURE() << "Xvfb is not installed: the runs on a display were left out";
      continue;
    }
    const std::vector<EnvironmentChange> env =
        onDisplay ? std::vector<EnvironmentChange>{{"DISPLAY", server->display()}} : std::vector<EnvironmentChange>{};
    for (int signal : {SIGTERM, SIGINT}) {
      for (int delay : {0, 1, 3, 10, 30, 100}) {
        SCOPED_TRACE(std::string(onDisplay ? "on Xvfb, " : "headless, ") +
                     (signal == SIGTERM ? "SIGTERM " : "SIGINT ") + std::to_string(delay) + " ms in");
        const std::string dir = makeWorkDir("early-signal");
        ChildProcess run({program}, dir, env);
        ASSERT_TRUE(waitFor([&] { return fs::exists(dir + "/data.txt"); }, 60s));
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const size_t shown = lineCount(dir + "/stdout.txt");
        run.signal(signal);
        EXPECT_EQ(run.wait(20s), 0);
        EXPECT_EQ(run.sanitizerReports(), "");
        const auto lines = expectConsecutiveLines(run.output());
        EXPECT_LE(lines.size(), shown + 2) << "acted on late";
        const std::string log = readFile(dir + "/data.txt");
        EXPECT_EQ(expectRunOfTwins(log, lines), 0u);
        EXPECT_EQ(splitLines(log).size(), lines.size());
      }
    }
  }
}
