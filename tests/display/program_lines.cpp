/*
 * Parses the console's statistics lines into their ten numbers and holds a run's console and log
 * output against each other. consoleNumbers feeds both the generation check in
 * expectConsecutiveLines and the log prefix that expectRunOfTwins rebuilds for each twin.
 * expectCleanEndWithEveryLine chains the wait, the console check and the log check for a run that
 * must lose no line. The clock helpers build the environment that starts a child at a chosen time.
 */
#include "program_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

namespace {

// The log line's text before its time, for the numbers of a console line.
std::string logPrefix(const std::vector<long>& n) {
  std::ostringstream s;
  // For the console line "gen 0  carn 1000  0  0  herb 9000  0  0  plant 6000 0 0" this gives "0
  // 1000 0 0   9000 0 0   6000 0 0   ", which the log line's time then follows.
  s << n[0] << "  " << n[1] << ' ' << n[2] << ' ' << n[3] << "   " << n[4] << ' ' << n[5] << ' ' << n[6] << "   "
    << n[7] << ' ' << n[8] << ' ' << n[9] << "   ";
  return s.str();
}

bool endsInWholeLine(const std::string& text) { return !text.empty() && text.back() == '\n'; }

}  // namespace

std::vector<long> consoleNumbers(const std::string& line) {
  static const std::regex form(
      R"(gen (-?\d+)  carn (-?\d+)  (-?\d+)  (-?\d+)  herb (-?\d+)  (-?\d+)  (-?\d+)  plant (-?\d+) (-?\d+) (-?\d+))");
  std::smatch m;
  // The whole line must match, so any other text yields an empty vector and callers test for ten
  // numbers.
  if (!std::regex_match(line, m, form)) return {};
  std::vector<long> v;
  for (size_t i = 1; i < m.size(); ++i) v.push_back(std::stol(m[i]));
  return v;
}

std::vector<std::string> expectConsecutiveLines(const std::string& console) {
  EXPECT_TRUE(endsInWholeLine(console)) << "console: "
                                        << console.substr(console.size() - std::min<size_t>(console.size(), 200));
  const std::vector<std::string> lines = splitLines(console);
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto numbers = consoleNumbers(lines[i]);
    // Stops at the first bad line, so one fault gives one failure rather than one for every line
    // after it.
    if (numbers.size() != 10u || numbers[0] != static_cast<long>(i)) {
      ADD_FAILURE() << "console line " << i << " is not generation " << i << "'s: " << lines[i];
      break;
    }
  }
  return lines;
}

size_t expectRunOfTwins(const std::string& log, const std::vector<std::string>& console) {
  // Returns before lines[0] is read.
  if (log.empty()) return console.size();
  EXPECT_TRUE(endsInWholeLine(log)) << "log: " << log.substr(log.size() - std::min<size_t>(log.size(), 200));
  static const std::regex time(R"(\d\d:\d\d:\d\d)");
  const std::vector<std::string> lines = splitLines(log);
  // The log's leading number is a generation and names the console line it must twin: a log
  // starting "12  " is held against console[12].
  const size_t first = std::strtoul(lines[0].c_str(), nullptr, 10);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (first + i >= console.size()) {
      ADD_FAILURE() << "log line " << i << " has no twin on the console: " << lines[i];
      break;
    }
    const std::string prefix = logPrefix(consoleNumbers(console[first + i]));
    if (lines[i].substr(0, prefix.size()) != prefix || !std::regex_match(lines[i].substr(prefix.size()), time)) {
      ADD_FAILURE() << "log line " << i << " is not the twin of \"" << console[first + i] << "\": " << lines[i];
      break;
    }
  }
  return first;
}

std::vector<std::string> expectCleanEndWithEveryLine(ChildProcess& run, const std::string& dir) {
  EXPECT_EQ(run.wait(std::chrono::seconds(120)), 0);
  EXPECT_EQ(run.sanitizerReports(), "");
  const auto console = expectConsecutiveLines(run.output());
  const std::string log = readFile(dir + "/data.txt");
  // Starting at 0 with as many lines as the console means every console line has its twin, in
  // order.
  EXPECT_EQ(expectRunOfTwins(log, console), 0u);
  EXPECT_EQ(splitLines(log).size(), console.size());
  return console;
}

std::string fakeTimePreload() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"})
    if (std::filesystem::exists(p))
      return std::string(SANITIZER_RUNTIME).empty() ? p : SANITIZER_RUNTIME ":" + std::string(p);
  return "";
}

std::vector<EnvironmentChange> clockStartingAt(long start) {
  return {{"TZ", "UTC"},
          {"LD_PRELOAD", fakeTimePreload()},
          {"FAKETIME_FMT", "%s"},
          {"FAKETIME", "@" + std::to_string(start)},
          {"FAKETIME_DONT_FAKE_MONOTONIC", "1"}};
}
