#pragma once
// The generation loop on the simulation thread: fertilise every 12th generation, feeding,
// upkeep, the statistics update, breeding; then the end test. When a kind has two or fewer
// living members the thread ends the whole process with exit code 0.
//
// Each drawing phase runs under platform::displayLock() and lets go between phases, so a
// repaint waits at most one phase. A stop request (the window was closed) makes the thread
// return at the next phase boundary instead; the interface thread then joins it.
#include "platform/win32.h"

#include <cstdint>

inline constexpr int32_t extinctionLevel = 2;

DWORD simulationThread(void* parameter);

// The phases the loop runs besides those of the habitat, for tools that time them one by one.
// The end test: a kind (plants, herbivores, carnivores, in that order) at two or fewer.
bool aKindRanOut();

// Asks the loop to return at its next phase boundary. Any thread.
void requestSimulationStop();
