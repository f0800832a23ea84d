#pragma once
// The real display, through SDL2, when one is there. Every call here is SDL video work and is
// made on the interface thread only: from CreateWindowExA, ShowWindow on that thread,
// DefWindowProcA's destruction and GetMessageA's wait. The simulation thread never gets here:
// its show requests wait in the window's flags until the interface thread syncs them.
#include "platform/win32.h"

namespace platform::sdl {

// Asks SDL, once, for a real display: the x11 or wayland driver (SDL's offscreen and dummy
// drivers count as none). True when one is open. Prints nothing either way.
bool openDisplay();
bool displayOpen();

// Makes the hidden real window of the layer's window (caption, client size, place, icon,
// arrow cursor); the window stays in memory only if that fails.
void createWindow(HWND window);
// Shows or hides the real window as the window's visible flag says.
void syncVisibility(HWND window);
void destroyWindow(HWND window);

// One turn of GetMessageA's wait: brings every real window's visibility up to date, presents
// the shown windows when a frame is due (copying each client surface under
// platform::displayLock()), then waits for SDL events until the next frame and turns them
// into invalidations (exposes) and close requests (close button, SIGINT, SIGTERM).
void pumpAndPresent();

}  // namespace platform::sdl
