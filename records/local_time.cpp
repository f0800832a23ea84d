/*
 * Converts the clock's time, or one a test fixed, to local hours, minutes and seconds.
 */
#include "records/local_time.h"
#include "records/local_time_testing.h"

#include <atomic>

namespace {
std::atomic<bool> clockFixed{false};
std::atomic<std::time_t> fixedTime{0};
}  // namespace

void records::testing::fixClock(std::time_t t) {
  // Time before flag: a reader that sees the flag set reads this time.
  fixedTime = t;
  clockFixed = true;
}

void records::testing::unfixClock() { clockFixed = false; }

TimeOfDay localTimeOfDay() {
  const std::time_t now = clockFixed ? fixedTime.load() : std::time(nullptr);
  std::tm local{};
  // A failed clock read or conversion gives 0:00:00.
  if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr) return {};
  return {local.tm_hour, local.tm_min, local.tm_sec};
}
