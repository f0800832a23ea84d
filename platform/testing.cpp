/*
 * Test helpers that post messages and read window, device context and icon state directly, without
 * going through the message loop or painting.
 */
#include "platform/win32_testing.h"

#include "platform/icon.h"
#include "platform/message_queue.h"
#include "platform/window.h"

namespace platform::testing {

void postMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The message is queued with time 0 and a zeroed point.
  messages::post(MSG{window, message, wParam, lParam, 0, {}});
}

void requestClose(HWND window) { requestWindowClose(window); }

void invalidate(HWND window) { invalidateWindow(window); }

// True only while the window is shown, marked invalid and not yet destroyed.
bool paintDue(HWND window) { return window->visible && window->invalid && !window->destroyed; }

COLORREF pixelAt(HDC dc, int x, int y) {
  // A null context or a point outside its surface gives CLR_INVALID instead of reading memory.
  if (dc == nullptr || !dc->target->contains(x, y)) return CLR_INVALID;
  return dc->target->row(y)[x];
}

COLORREF clientPixelAt(HWND window, int x, int y) { return pixelAt(GetDC(window), x, y); }

SurfaceSize surfaceSize(HDC dc) { return {dc->target->width, dc->target->height}; }

RECT outerRect(HWND window) { return window->outer; }

const char* caption(HWND window) { return window->caption.c_str(); }

COLORREF iconPixelAt(HICON icon, int x, int y) { return iconPixel(*icon, x, y); }

SurfaceSize iconSize(HICON icon) { return {icon->width, icon->height}; }

bool realDisplay() { return presenter != nullptr && presenter->displayOpen(); }

// Clears the windows first, then the GDI objects.
void reset() {
  resetWindows();
  resetGdiObjects();
}

}  // namespace platform::testing
