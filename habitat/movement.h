#pragma once
// An animal's step: a direction drawn from its eight weights, a length of speed gene + 3,
// and a wrap around the world's edges.
#include <cstdint>

// Indexed by direction 0..7, clockwise from up (rows grow downward).
inline constexpr int32_t directionDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int32_t directionDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The first direction at which the running sum of weights, started at weight 0 and carried
// on round and round from 7 back to 0 without reset, reaches r (0.0 <= r <= 1.0).
int32_t drawDirection(const double (&weights)[8], double r);
