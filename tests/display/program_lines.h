#pragma once
// Reading what a run of the program left behind: its console's statistics lines and the log
// lines of "data.txt", and the checks every end-to-end test makes on them.
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

// The ten numbers of a console line, or none when the line is not one.
std::vector<long> consoleNumbers(const std::string& line);

// The console's lines, checking that the text ends in a whole line, that every line is a
// statistics line and that their generation numbers run 0, 1, 2, … with none lost or repeated.
std::vector<std::string> expectConsecutiveLines(const std::string& console);

// Checks that the log text ends in a whole line and that its lines are the twins (the same
// numbers, then the time) of one unbroken run of the console's lines; returns the index of
// the first of them, or console.size() for an empty log.
size_t expectRunOfTwins(const std::string& log, const std::vector<std::string>& console);

// Waits for the run to end and checks that it ended with code 0 and no sanitizer report, and
// that its console lines are consecutive and "data.txt" (in `dir`) holds each one's twin, in
// order, with none lost; returns the console's lines.
std::vector<std::string> expectCleanEndWithEveryLine(ChildProcess& run, const std::string& dir);

// LD_PRELOAD's value that puts libfaketime into a child: after the sanitizer's runtime, which
// must come first; empty when libfaketime is not installed.
std::string fakeTimePreload();

// The environment that starts a child's clock at `start` (seconds since 1970, UTC) through
// libfaketime and lets it run.
std::vector<EnvironmentChange> clockStartingAt(long start);
