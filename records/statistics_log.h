#pragma once
// The statistics log "data.txt" in the working directory: emptied during static
// initialisation, one line appended per statistics update, opened and closed within each call.
//
// A line reaches the file whole or not at all: it is written with one write, and a write cut
// short (a full disk, a file-size limit) is cut back off the file. The open never blocks: a
// FIFO with no reader is a log that cannot be written. A failure costs only that update's
// line and the run goes on; the first failure is said once on standard error
// ("data.txt cannot be written: <reason>"), and the first line written after it once more.
// Not locked: callers serialise.
#include <string>

class LogFile {
public:
  LogFile();  // empties "data.txt", creating it when missing

  // Appends `line` (a whole line, its line end included) at the end of the file.
  void append(const std::string& line);

  // Whether the last attempt (the emptying or a line) failed.
  bool failed() const { return failed_; }
  // Whether a descriptor is held: only inside append.
  bool isOpen() const { return descriptor_ >= 0; }

private:
  void succeeded();
  void failedBecause(int error);

  int descriptor_ = -1;
  bool failed_ = false;
  bool saidFailure_ = false;  // "cannot be written" said and not yet taken back
};

extern LogFile logFile;

// The line for the current generation and living's counts and ages, stamped with the local
// time at the call, its line end included.
std::string formatLogLine();

// Appends the line for the current values: formatLogLine, then logFile.append.
void appendLogLine();
