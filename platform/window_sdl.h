#pragma once
// The real display, through SDL2, when one is there. Every call here is SDL video work and is
// made on the interface thread only: from CreateWindowExA, ShowWindow on that thread,
// DefWindowProcA's destruction and GetMessageA's wait. The simulation thread never gets here:
// its show requests wait in the window's flags until the interface thread syncs them.
#include "platform/win32.h"

namespace platform::sdl {

// Asks SDL, once, for a real display: the x11 or wayland driver (SDL's offscreen and dummy
// drivers count as none) on a true-colour screen. True when one is open; otherwise says on
// standard error, once, that the program runs without a window, and why.
bool openDisplay();
bool displayOpen();

// Makes the hidden real window of the layer's window (caption, client size, place, icon,
// arrow cursor) with what presents it; false, with nothing made, when that fails.
bool createWindow(HWND window);
// Shows or hides the real window as the window's visible flag says.
void syncVisibility(HWND window);
void destroyWindow(HWND window);

// Ends the process, exit code 1 with a message on standard error, when the X connection is
// lost, at the simulation's next phase boundary with every line written whole (see
// display_loss.cpp).
void watchForDisplayLoss();

// One turn of GetMessageA's wait: brings every real window's visibility up to date, presents
// the shown windows when a frame is due (copying each client surface under
// platform::displayLock()), then waits for SDL events until the next frame and turns them
// into invalidations (exposes) and close requests (close button, SIGINT, SIGTERM).
void pumpAndPresent();

}  // namespace platform::sdl
