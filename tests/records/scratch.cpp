/*
 * Implements the records test helpers: a scratch directory that serves as the working directory,
 * whole-file writes, a clock fixed in UTC, and a capture of what dumpSnapshot prints.
 */
#include "tests/records/scratch.h"

#include "records/local_time.h"
#include "records/local_time_testing.h"
#include "records/snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the created path.
  std::string pattern = (std::filesystem::temp_directory_path() / "records-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // The old working directory is restored before removal, and errors are ignored, so the
  // destructor does not throw.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

void fixUtcClock(std::time_t t) {
  setenv("TZ", "UTC", 1);
  tzset();
  records::testing::fixClock(t);
}

std::string listing(const std::filesystem::path& path, int32_t* result) {
  testing::internal::CaptureStdout();
  const int32_t r = dumpSnapshot(path.c_str());
  // Flushes buffered output so that it lands in the capture.
  std::fflush(stdout);
  if (result != nullptr) *result = r;
  return testing::internal::GetCapturedStdout();
}
