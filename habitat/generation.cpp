/*
 * Defines the one shared generation counter, starting at zero.
 */
#include "habitat/generation.h"

std::atomic<int32_t> generation{0};
