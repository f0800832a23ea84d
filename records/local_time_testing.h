#pragma once
// Seams for tests only; the program never calls these. They reach into the clock: a fixed
// time in place of the clock's.
#include <ctime>

namespace records::testing {

// Makes localTimeOfDay convert `t` in place of the clock's time, until unfixClock.
void fixClock(std::time_t t);
void unfixClock();

}  // namespace records::testing
