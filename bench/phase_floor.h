#pragma once
// A phase's floor, measured in the same run: the draws it cannot skip, made alone, plus one walk
// over an array holding as many organisms of the same sizes as the phase met, laid out one
// after another, each read and written once. What a phase spends above that goes on following
// its lists and on its scattered reads and writes (cells, pixels, the inn). The draws advance
// the generator: run these after the world has made its last draw.
#include "habitat/draw_tally.h"

#include <cstdint>
#include <cstdio>

struct LivingCounts {
  int32_t plants = 0;
  int32_t herbivores = 0;
  int32_t carnivores = 0;
};

// Living's counts now.
LivingCounts livingCounts();

// Seconds of one walk over an array of organisms of those counts, by their kinds' sizes.
double timeArrayWalk(const LivingCounts& counts);

// Seconds of n draws through a DrawRun, each turned into a direction draw's fraction as a step
// draws it.
double timeStepDraws(int64_t n);

// Seconds of the tally's draws, divisor by divisor, as breeding makes them: the partner walks'
// walk by walk (DrawRun::drawWhileAbovePlace), any others eight at a time through a DrawRun's
// look ahead, with an exact remainder (none for a divisor above randMax). The fastest form of
// the same numbers.
double timeTallyDrawsAtOnce(const DrawTally& tally);

// "name  time ms  floor ms (draws ms + walk ms)  ratio" on the stream.
void reportFloor(std::FILE* stream, const char* name, double seconds, double draws, double walk);
