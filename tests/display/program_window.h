#pragma once
// The program's own window, created once per test executable through the real window
// procedure (its creation makes the back buffer and the grid's storage), for tests of what
// draws on it.
#include "platform/win32.h"

// Registers the class and creates the window the first time; later calls do nothing.
void ensureProgramWindow();
