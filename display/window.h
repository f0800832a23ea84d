#pragma once
// The program's entry and its one window. WinMain registers the class, creates the window
// (whose creation makes the back buffer and the grid's storage), seeds the generator from the
// clock and the world, shows the window (its first repaint writes generation 0's lines),
// starts the simulation thread and runs the message loop. Interface thread.
#include "platform/win32.h"

// The exit value: 0 after the window was closed; 1 when the program could not start (the
// reason is printed on the console).
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
