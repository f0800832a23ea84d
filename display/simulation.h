#pragma once
// The generation loop on the simulation thread: generation after generation as
// runOneGeneration (habitat/one_generation.h) orders its phases, with this program's statistics
// update. When a kind has two or fewer living members the thread ends the whole process with
// exit code 0.
//
// Each drawing phase runs under platform::displayLock() and lets go between phases, so a
// repaint waits at most one phase. A stop request (the window was closed) makes the thread
// return at the next phase boundary instead; the interface thread then joins it. So does a
// SIGINT or SIGTERM, caught from before the program's start-up. The phases' statistics lines
// are written between phases, without the lock (display/statistics.h).
#include "platform/win32.h"

DWORD simulationThread(void* parameter);

// Asks the loop to return at its next phase boundary, and arms the exit deadline in case
// output blocks the thread (platform/exit_deadline.h). Any thread.
void requestSimulationStop();
