#include "records/statistics_log.h"

#include "habitat/generation.h"
#include "habitat/population.h"
#include "records/local_time.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* logName = "data.txt";
// O_NONBLOCK: opening a FIFO for writing would otherwise wait for a reader, forever.
constexpr int openFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;

void appendTwoDigits(std::string& line, int32_t value) {
  if (value <= 9) line += '0';
  line += std::to_string(value);
}

// Writes all of `line` at the end of the file; -1 with errno set when it could not. What a
// cut-short write left of the line is taken off again, so the next line starts on a line of
// its own. On a FIFO a line (far under PIPE_BUF) goes in whole or not at all anyway.
int writeWholeLine(int descriptor, const std::string& line) {
  const off_t start = lseek(descriptor, 0, SEEK_END);
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = write(descriptor, line.data() + written, line.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    const int error = n < 0 ? errno : ENOSPC;
    // Should the cut fail too, nothing more can be done and the fragment stays.
    if (written > 0 && start >= 0) static_cast<void>(ftruncate(descriptor, start) == 0);
    errno = error;
    return -1;
  }
  return 0;
}

}  // namespace

LogFile::LogFile() {
  descriptor_ = open(logName, openFlags | O_TRUNC, 0666);
  if (descriptor_ < 0) {
    failedBecause(errno);
    return;
  }
  close(descriptor_);
  descriptor_ = -1;
  succeeded();
}

void LogFile::append(const std::string& line) {
  descriptor_ = open(logName, openFlags | O_APPEND, 0666);
  if (descriptor_ < 0) {
    failedBecause(errno);
    return;
  }
  const int result = writeWholeLine(descriptor_, line);
  const int error = errno;
  close(descriptor_);
  descriptor_ = -1;
  if (result != 0)
    failedBecause(error);
  else
    succeeded();
}

void LogFile::succeeded() {
  failed_ = false;
  if (!saidFailure_) return;
  saidFailure_ = false;
  std::fprintf(stderr, "%s can be written again\n", logName);
}

void LogFile::failedBecause(int error) {
  failed_ = true;
  if (saidFailure_) return;
  saidFailure_ = true;
  // A FIFO that nobody reads says "No such device or address", which tells a user nothing.
  const char* reason = error == ENXIO ? "a pipe that nobody reads" : std::strerror(error);
  std::fprintf(stderr, "%s cannot be written: %s\n", logName, reason);
}

// Dynamically initialised, so after the constinit populations; destroyed before them.
LogFile logFile;

std::string formatLogLine() {
  const TimeOfDay now = localTimeOfDay();
  std::string line = std::to_string(generation.load()) + "  " + std::to_string(living.carnivoreCount) + ' ' +
                     std::to_string(living.carnivoreMaxAge) + ' ' + std::to_string(living.carnivoreMeanAge) + "   " +
                     std::to_string(living.herbivoreCount) + ' ' + std::to_string(living.herbivoreMaxAge) + ' ' +
                     std::to_string(living.herbivoreMeanAge) + "   " + std::to_string(living.plantCount) + ' ' +
                     std::to_string(living.plantMaxAge) + ' ' + std::to_string(living.plantMeanAge) + "   ";
  appendTwoDigits(line, now.hours);
  line += ':';
  appendTwoDigits(line, now.minutes);
  line += ':';
  appendTwoDigits(line, now.seconds);
  line += '\n';
  return line;
}

void appendLogLine() { logFile.append(formatLogLine()); }
