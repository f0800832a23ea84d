#pragma once
// Upkeep and death: every living organism pays its metabolism, ages, steps with its pixel
// redrawn, and dies into the inn when its energy is spent. Simulation thread only.
#include "habitat/organism.h"
#include "platform/win32.h"

// The organism the walk over living's all list stands on: seeding's painting walk and
// upkeepAll. Null between walks.
extern Organism* cursor;

// Upkeep of every living organism in all-list order, through dc.
void upkeepAll(HDC dc);
void upkeep(HDC dc, Organism& organism);
// kill when an organism is given and its energy is 0 or less.
void killIfStarved(HDC dc, Organism* organism);
// Clears its pixel, gives its cell its yield gene without the ceiling test, moves it to the inn.
void kill(HDC dc, Organism& organism);
