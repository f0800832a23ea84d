/*
 * Defines the walk mode that every generation reads, set to the fast paths at start.
 */
#include "habitat/walk_mode.h"

WalkMode walkMode = WalkMode::fast;
