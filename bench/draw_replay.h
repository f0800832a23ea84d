#pragma once
// The draws of a phase made alone: the same number of draws with the same remainders, and
// nothing else, so that a phase's time can be set against the draws it cannot skip. Each
// replay is timed two ways: rand() % n, as the plain walks draw, and through a DrawRun with an
// exact FastRemainder, the fastest form of the same numbers. Each replay advances the
// generator: run them after the world has made its last draw.
#include "habitat/draw_tally.h"

struct ReplayTimes {
  double plain;  // seconds with rand() % n
  double run;    // seconds with a DrawRun and FastRemainder
};

// The seeding builders' draws (x, y, energy and the genes of 800000 plants, 400000 herbivores
// and 4000 carnivores), in the builders' order.
ReplayTimes timeSeedingDraws();
// The same draws and remainders in a DrawRun, in the groups the builders take them in.
double timeSeedingDrawsInGroups();

// The tally's draws, divisor by divisor.
ReplayTimes timeTallyDraws(const DrawTally& tally);
