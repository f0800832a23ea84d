#pragma once
// Helpers of the records tests: a scratch working directory and whole-file writes (the reads
// are the tests' shared readFile).
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "tests/support/files.h"

// A fresh directory that is the working directory for the scratch's lifetime.
class ScratchDirectory {
public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

void writeFile(const std::filesystem::path& path, const std::string& content);

// Seconds since midnight of the first day of the clock: a time of day in UTC.
constexpr std::time_t at(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// Runs local time in UTC and fixes the records' clock at `t`.
void fixUtcClock(std::time_t t);

// What dumpSnapshot prints for the file, and its result.
std::string listing(const std::filesystem::path& path, int32_t* result = nullptr);
