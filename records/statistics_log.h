#pragma once
// The statistics log "data.txt" in the working directory: emptied during static
// initialisation, one line appended per statistics update, opened and closed within each call.
// Every failure is silent and costs only that update's line. Not locked: callers serialise.
#include <fstream>

extern std::ofstream logFile;

// Appends the line for the current generation and living's counts and ages, with local time.
void appendLogLine();
