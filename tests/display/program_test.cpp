// End-to-end: the real program, headless, as a user runs it.
#include "child_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <regex>
#include <sstream>

using namespace std::chrono_literals;

namespace {

const std::string program = TERRIVALE_BINARY;
const std::string driver = TERRIVALE_DRIVER;
const std::string firstLine = "gen 0  carn 1000  0  0  herb 9000  0  0  plant 6000 0 0";

// The ten numbers of a console line, or none when the line is not one.
std::vector<long> consoleNumbers(const std::string& line) {
  static const std::regex form(
      R"(gen (-?\d+)  carn (-?\d+)  (-?\d+)  (-?\d+)  herb (-?\d+)  (-?\d+)  (-?\d+)  plant (-?\d+) (-?\d+) (-?\d+))");
  std::smatch m;
  if (!std::regex_match(line, m, form)) return {};
  std::vector<long> v;
  for (size_t i = 1; i < m.size(); ++i) v.push_back(std::stol(m[i]));
  return v;
}

// The log line's text before its time, for the numbers of a console line.
std::string logPrefix(const std::vector<long>& n) {
  std::ostringstream s;
  s << n[0] << "  " << n[1] << ' ' << n[2] << ' ' << n[3] << "   " << n[4] << ' ' << n[5] << ' ' << n[6] << "   "
    << n[7] << ' ' << n[8] << ' ' << n[9] << "   ";
  return s.str();
}

void expectWholeLines(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
}

std::string fakeTimeLibrary() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"})
    if (std::filesystem::exists(p)) return p;
  return "";
}

}  // namespace

TEST(Program, ConsoleAndLogGetOneLinePerUpdateUntilSigterm) {
  const std::string dir = makeWorkDir("lines");
  ChildProcess run({program, "--ignored", "arguments"}, dir);
  ASSERT_TRUE(run.waitForLines(6, 120s));
  run.signal(SIGTERM);
  EXPECT_EQ(run.wait(60s), 0);

  const std::string console = run.output();
  const std::string log = readFile(dir + "/data.txt");
  expectWholeLines(console);
  expectWholeLines(log);
  const auto lines = splitLines(console);
  const auto logLines = splitLines(log);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], firstLine);
  ASSERT_EQ(logLines.size(), lines.size());
  static const std::regex time(R"(\d\d:\d\d:\d\d)");
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto numbers = consoleNumbers(lines[i]);
    ASSERT_EQ(numbers.size(), 10u) << lines[i];
    EXPECT_EQ(numbers[0], static_cast<long>(i));
    const std::string prefix = logPrefix(numbers);
    ASSERT_EQ(logLines[i].substr(0, prefix.size()), prefix);
    EXPECT_TRUE(std::regex_match(logLines[i].substr(prefix.size()), time)) << logLines[i];
  }
}

TEST(Program, SameStartTimeGivesTheSameRun) {
  const std::string library = fakeTimeLibrary();
  if (library.empty()) GTEST_SKIP() << "libfaketime is not installed";
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    const std::string dir = makeWorkDir("clock" + std::to_string(i));
    ChildProcess run({program}, dir,
                     {"TZ=UTC", "LD_PRELOAD=" + library, "FAKETIME_FMT=%s", "FAKETIME=@1750000000",
                      "FAKETIME_DONT_FAKE_MONOTONIC=1"});
    ASSERT_TRUE(run.waitForLines(8, 120s));
    run.signal(SIGTERM);
    EXPECT_EQ(run.wait(60s), 0);
    auto lines = splitLines(run.output());
    lines.resize(8);
    std::string joined;
    for (const auto& l : lines) joined += l + "\n";
    runs.push_back(joined);
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("gen 7  "), std::string::npos);
}

TEST(Program, AKindAtTwoOrFewerEndsTheRunAfterThatGenerationsLine) {
  const std::string dir = makeWorkDir("extinct");
  ChildProcess run({driver, "--carnivores", "2"}, dir);
  EXPECT_EQ(run.wait(120s), 0);
  const auto lines = splitLines(run.output());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "gen 0  carn 2  0  0  herb 9000  0  0  plant 6000 0 0");
  const auto last = consoleNumbers(lines[1]);
  ASSERT_EQ(last.size(), 10u);
  EXPECT_EQ(last[0], 1);
  EXPECT_LE(last[1], 2);
  EXPECT_EQ(splitLines(readFile(dir + "/data.txt")).size(), 2u);
}

TEST(Program, MemoryThatCannotBeHadEndsWithItsMessageAndCodeOne) {
  const std::vector<std::vector<std::string>> cases = {
      {"--fail-grid"}, {"--fail-organism", "1"}, {"--fail-organism", "600000"}, {"--fail-organism", "1204000"}};
  for (const auto& args : cases) {
    std::vector<std::string> argv{driver};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::string dir = makeWorkDir("memory");
    ChildProcess run(argv, dir);
    EXPECT_EQ(run.wait(120s), 1) << args.back();
    EXPECT_EQ(run.output(), "error, not enough memory available\n") << args.back();
    EXPECT_EQ(readFile(dir + "/data.txt"), "");  // emptied at start, no update ran
  }
}
