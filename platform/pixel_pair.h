#pragma once
// One pixel drawn on two contexts at once: the program keeps every change on the window and on
// its back buffer. Each call does what SetPixel does on the first context, selects the bitmap
// into the second (a store only when it is not selected already) and does SetPixel there, and
// leaves both exactly as those three calls would; inline, with none of their call overhead.
// askForPixels asks for the memory those stores will touch.
//
// Nothing here locks: callers serialise with platform::displayLock(), as for SetPixel.
#include "platform/gdi_objects.h"

namespace platform {

inline void storePixel(HDC dc, int x, int y, COLORREF colour) {
  if (dc == nullptr) return;
  Surface& surface = *dc->target;
  if (surface.contains(x, y)) surface.row(y)[x] = colour & 0x00FFFFFF;
}

inline void setPixelOnBoth(HDC first, HDC second, HBITMAP bitmap, int x, int y, COLORREF colour) {
  storePixel(first, x, y, colour);
  if (second != nullptr && second->bitmap != bitmap) SelectObject(second, bitmap);
  storePixel(second, x, y, colour);
}

inline void askForPixel(HDC dc, int x, int y) {
  if (dc == nullptr) return;
  Surface& surface = *dc->target;
  if (surface.contains(x, y)) __builtin_prefetch(surface.row(y) + x, 1);
}

}  // namespace platform
