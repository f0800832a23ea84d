#pragma once
// The local time of day that the log lines and the snapshot's first line carry. Safe on both
// threads: the conversion keeps no shared state.
#include <cstdint>
#include <ctime>

struct TimeOfDay {
  int32_t hours = 0;
  int32_t minutes = 0;
  int32_t seconds = 0;
};

// The clock's time now in local time, whole seconds; all three fields 0 when it cannot be
// converted.
TimeOfDay localTimeOfDay();
