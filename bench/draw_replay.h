#pragma once
// The draws of a phase made alone: the same number of rand() calls with the same remainders,
// and nothing else, so that a phase's time can be set against the draws it cannot skip. Each
// replay advances the generator: run them after the world has done its last draw.
#include "habitat/draw_tally.h"

// Seconds taken by the seeding builders' draws (x, y, energy and the genes of 800000 plants,
// 400000 herbivores and 4000 carnivores), in the builders' order.
double timeSeedingDraws();

// Seconds taken by the tally's draws, divisor by divisor, with the plain remainder.
double timeTallyDraws(const DrawTally& tally);
