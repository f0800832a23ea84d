#pragma once
// Seams for tests only; the program never calls these. They reach into the layer where
// Windows offers no call of its own: posting a message, asking a window to close as its
// close button would, making a paint due as an expose would, and reading back pixels.
#include "platform/win32.h"

namespace platform::testing {

// Queues a message for the interface thread's GetMessageA; any thread. Posting WM_PAINT
// makes GetMessageA return it once, whether or not the window is invalid.
void postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A close request, as the close button gives it: WM_CLOSE reaches the window procedure
// through the message loop; DefWindowProcA then destroys the window (WM_DESTROY). Any thread.
void requestClose(HWND window);

// Makes the window's whole client area invalid, as an expose does: once the window is
// visible, the next GetMessageA returns one WM_PAINT. Any thread.
void invalidate(HWND window);

// Whether a WM_PAINT is due for the window (visible and invalid).
bool paintDue(HWND window);

// A pixel of the surface the context draws on (the selected bitmap of a memory context, the
// client area of a window's context), or CLR_INVALID outside it or for a null context.
// Read under platform::displayLock() when another thread may be drawing.
COLORREF pixelAt(HDC dc, int x, int y);
// The same for the window's client area.
COLORREF clientPixelAt(HWND window, int x, int y);

// Width and height of the surface the context draws on.
struct SurfaceSize {
  int width;
  int height;
};
SurfaceSize surfaceSize(HDC dc);

// The window's place and size with frame and caption, and its caption.
RECT outerRect(HWND window);
const char* caption(HWND window);

// The colour of pixel (x, y) of an icon that LoadIconA gave, and its size.
COLORREF iconPixelAt(HICON icon, int x, int y);
SurfaceSize iconSize(HICON icon);

// Whether the layer opened a real display (it decides at the first CreateWindowExA).
bool realDisplay();

// Drops every window, class, queued message, caught signal, bitmap and memory context, so
// that a test starts afresh; every handle of theirs becomes invalid. Call it on the thread
// that made the windows, with no other thread drawing. Stock objects, icons and the font stay.
void reset();

}  // namespace platform::testing
