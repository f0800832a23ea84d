// End-to-end: the real program when its log cannot be written and when it is closed at any
// moment. It must go on (or end with 0) and keep every line it wrote whole.
#include "program_lines.h"
#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

const std::string program = TERRIVALE_BINARY;
const std::string driver = TERRIVALE_DRIVER;

// Makes `path` a link to the full device in one step, whatever stood there.
void pointAtFullDevice(const std::string& path) {
  const std::string link = path + ".link";
  fs::create_symlink("/dev/full", link);
  fs::rename(link, path);
}

// Gives the log's file a second name, so that what the program wrote stays readable after
// the program's name for it is removed or replaced.
void keepAs(const std::string& dir, const std::string& name) {
  ASSERT_EQ(link((dir + "/data.txt").c_str(), (dir + "/" + name).c_str()), 0);
}

rlimit descriptorsBefore{};

// Lowers the program's descriptor limit to the lowest number it has free, so that its next
// open finds none; the log's lines so far are kept under a second name first.
void takeAwayFreeDescriptors(const std::string& dir, pid_t program) {
  keepAs(dir, "before.txt");
  fs::remove(dir + "/data.txt");
  const std::string open = "/proc/" + std::to_string(program) + "/fd/";
  rlim_t lowestFree = 0;
  while (fs::exists(fs::symlink_status(open + std::to_string(lowestFree)))) ++lowestFree;
  ASSERT_EQ(prlimit(program, RLIMIT_NOFILE, nullptr, &descriptorsBefore), 0);
  const rlimit none{lowestFree, descriptorsBefore.rlim_max};  // the soft limit alone: it can go back up
  ASSERT_EQ(prlimit(program, RLIMIT_NOFILE, &none, nullptr), 0);
}

// Gives them back before the end: a sanitizer's runtime needs descriptors of its own to end.
void giveDescriptorsBack(const std::string&, pid_t program) {
  ASSERT_EQ(prlimit(program, RLIMIT_NOFILE, &descriptorsBefore, nullptr), 0);
}

struct LogFault {
  const char* name;
  std::function<void(const std::string& dir)> beforeStart;
  // Done one after another, each once the console has shown three more lines.
  std::vector<std::function<void(const std::string& dir, pid_t program)>> duringRun;
  // The regular files the log's lines end up in, oldest first.
  std::vector<const char*> files;
  // Whether those files together hold every line (no fault cost a line).
  bool noneLost;
  // What the run said on standard error: why the log could not be written, once, and that it
  // could be written again.
  std::string said;
  // Run in the child before the program starts.
  void (*inChild)() = nullptr;
};

void runWithLogFault(const LogFault& fault) {
  SCOPED_TRACE(fault.name);
  const std::string dir = makeWorkDir(std::string("log-") + fault.name);
  if (fault.beforeStart) fault.beforeStart(dir);
  ChildProcess run({program}, dir, {}, fault.inChild);
  size_t shown = 2;
  ASSERT_TRUE(run.waitForLines(shown, 120s));
  for (const auto& step : fault.duringRun) {
    step(dir, run.pid());
    // Early generations can take a millisecond: count from what the console shows by now.
    const std::string sofar = run.output();
    shown = static_cast<size_t>(std::count(sofar.begin(), sofar.end(), '\n')) + 3;
    ASSERT_TRUE(run.waitForLines(shown, 120s));
  }
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait(60s), 0);
  EXPECT_EQ(run.sanitizerReports(), "");
  // The run is headless: its notice of that stands beside what the log's fault made it say.
  std::string said = run.errors();
  const std::string notice = "no display: running without a window\n";
  if (const size_t at = said.find(notice); at != std::string::npos) said.erase(at, notice.size());
  EXPECT_EQ(said, fault.said);

  const auto console = expectConsecutiveLines(run.output());
  size_t next = 0, logged = 0;
  for (const char* file : fault.files) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::is_regular_file(dir + "/" + file));
    const std::string log = readFile(dir + "/" + file);
    const size_t first = expectRunOfTwins(log, console);
    EXPECT_GE(first, next) << "each file takes up after the one before";
    const size_t count = splitLines(log).size();
    next = first + count;
    logged += count;
  }
  if (fault.noneLost)
    EXPECT_EQ(logged, console.size());
  else
    EXPECT_LT(logged, console.size());
}

const std::string cannotBeWritten = "data.txt cannot be written: ";
const std::string writtenAgain = "data.txt can be written again\n";

}  // namespace

TEST(ProgramLog, TheRunGoesOnTheLinesThatCouldBeWrittenAreWholeAndTheReasonIsSaidOnce) {
  const std::vector<LogFault> faults = {
      // As root a read-only directory does not stop the open; a directory in its place does.
      {"cannot-be-created",
       [](const std::string& d) { fs::create_directory(d + "/data.txt"); },
       {},
       {},
       false,
       cannotBeWritten + "Is a directory\n"},
      {"on-a-full-device",
       [](const std::string& d) { pointAtFullDevice(d + "/data.txt"); },
       {},
       {},
       false,
       cannotBeWritten + "No space left on device\n"},
      {"a-dangling-link",
       [](const std::string& d) { fs::create_symlink("missing/data.txt", d + "/data.txt"); },
       {},
       {},
       false,
       cannotBeWritten + "No such file or directory\n"},
      {"a-link-loop",
       [](const std::string& d) { fs::create_symlink("data.txt", d + "/data.txt"); },
       {},
       {},
       false,
       cannotBeWritten + "Too many levels of symbolic links\n"},
      // Mid-run: the program's loader needs a descriptor of its own before the log does.
      {"no-descriptors-left",
       nullptr,
       {takeAwayFreeDescriptors, giveDescriptorsBack},
       {"before.txt", "data.txt"},
       false,
       cannotBeWritten + "Too many open files\n" + writtenAgain},
      {"working-directory-deleted",
       [](const std::string& d) { fs::create_directory(d + "/gone"); },
       {[](const std::string& d, pid_t) { fs::remove_all(d + "/gone"); }},
       {},
       false,
       cannotBeWritten + "No such file or directory\n",
       [] {
         if (chdir("gone") != 0) _exit(127);
       }},
      // Opening a FIFO for writing waited for a reader, forever.
      {"a-fifo-nobody-reads",
       [](const std::string& d) { ASSERT_EQ(mkfifo((d + "/data.txt").c_str(), 0644), 0); },
       {},
       {},
       false,
       cannotBeWritten + "a pipe that nobody reads\n"},
      {"replaced-by-a-fifo-mid-run",
       nullptr,
       {[](const std::string& d, pid_t) {
         keepAs(d, "before.txt");
         fs::remove(d + "/data.txt");
         ASSERT_EQ(mkfifo((d + "/data.txt").c_str(), 0644), 0);
       }},
       {"before.txt"},
       false,
       cannotBeWritten + "a pipe that nobody reads\n"},
      {"removed-mid-run",
       nullptr,
       {[](const std::string& d, pid_t) {
         keepAs(d, "before.txt");
         fs::remove(d + "/data.txt");
       }},
       {"before.txt", "data.txt"},
       true,
       ""},
      {"full-mid-run-then-removed",
       nullptr,
       {[](const std::string& d, pid_t) {
          keepAs(d, "before.txt");
          pointAtFullDevice(d + "/data.txt");
        },
        [](const std::string& d, pid_t) { fs::remove(d + "/data.txt"); }},
       {"before.txt", "data.txt"},
       false,
       cannotBeWritten + "No space left on device\n" + writtenAgain},
  };
  for (const LogFault& fault : faults) runWithLogFault(fault);
}

namespace {

// How the window goes: a close request as the close button gives it, or SIGTERM.
enum class Ending { closeRequest, sigterm };

// Ends 10 runs at random moments, from before the first repaint to some generations in.
void endAtRandomMoments(Ending ending) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> moment(0, 2000);
  for (int i = 0; i < 10; ++i) {
    const int milliseconds = moment(random);
    SCOPED_TRACE("run " + std::to_string(i) + ", ended after " + std::to_string(milliseconds) + " ms");
    const std::string dir = makeWorkDir("close-" + std::to_string(i));
    std::vector<std::string> argv{driver};
    if (ending == Ending::closeRequest) argv.insert(argv.end(), {"--close-after", std::to_string(milliseconds)});
    ChildProcess run(argv, dir);
    if (ending == Ending::sigterm) {
      // From the window's first repaint on: before it, the signal's handler may not be set.
      ASSERT_TRUE(run.waitForLines(1, 120s));
      std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
      run.signal(SIGTERM);
    }
    expectCleanEndWithEveryLine(run, dir);
  }
}

}  // namespace

TEST(ProgramClose, ACloseRequestAtAnyMomentEndsWithCodeZeroAndWholeLines) { endAtRandomMoments(Ending::closeRequest); }

TEST(ProgramClose, SigtermAtAnyMomentEndsWithCodeZeroAndWholeLines) { endAtRandomMoments(Ending::sigterm); }
