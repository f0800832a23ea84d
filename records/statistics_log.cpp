#include "records/statistics_log.h"

#include "habitat/generation.h"
#include "habitat/population.h"
#include "records/local_time.h"

namespace {

constexpr const char* logName = "data.txt";

// Empties the log. When the open fails the stream stays failed until an update's open
// succeeds; nothing is reported.
std::ofstream emptiedLog() {
  std::ofstream log(logName);
  if (log.is_open()) log.close();
  return log;
}

void writeTwoDigits(std::ostream& out, int32_t value) {
  if (value <= 9) out << '0';
  out << value;
}

}  // namespace

// Dynamically initialised, so after the constinit populations; destroyed before them.
std::ofstream logFile = emptiedLog();

void appendLogLine() {
  logFile.open(logName, std::ios::out | std::ios::app);
  // A failed open leaves the stream failed, and every write below does nothing.
  if (logFile.is_open()) logFile.clear();
  const TimeOfDay now = localTimeOfDay();
  logFile << generation.load() << "  " << living.carnivoreCount << ' ' << living.carnivoreMaxAge << ' '
          << living.carnivoreMeanAge << "   " << living.herbivoreCount << ' ' << living.herbivoreMaxAge << ' '
          << living.herbivoreMeanAge << "   " << living.plantCount << ' ' << living.plantMaxAge << ' '
          << living.plantMeanAge << "   ";
  writeTwoDigits(logFile, now.hours);
  logFile << ':';
  writeTwoDigits(logFile, now.minutes);
  logFile << ':';
  writeTwoDigits(logFile, now.seconds);
  logFile << '\n';
  logFile.flush();
  // A failed close (a full disk) only leaves the stream failed until the next open.
  logFile.close();
}
