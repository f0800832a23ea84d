#pragma once
// One pixel drawn on two contexts at once: the program keeps every change on the window and on
// its back buffer. Each call does what SetPixel does on the first context, selects the bitmap
// into the second (a store only when it is not selected already) and does SetPixel there, and
// leaves both exactly as those three calls would; inline, with none of their call overhead.
// PixelPair::ask asks for the memory those stores will touch.
//
// Nothing here locks: callers serialise with platform::displayLock(), as for SetPixel.
#include "platform/gdi_objects.h"

#include <cstddef>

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

// The two surfaces of setPixelOnBoth taken once, for a walk that sets many pixels with nothing
// else drawn or selected in between: each pixel then costs its two stores alone. Taking them
// selects the bitmap into the second context, as the first setPixelOnBoth would.
class PixelPair {
public:
  PixelPair(HDC first, HDC second, HBITMAP bitmap) {
    if (second != nullptr && second->bitmap != bitmap) SelectObject(second, bitmap);
    first_ = Target(first);
    second_ = Target(second);
  }
  void set(int x, int y, COLORREF colour) const {
    first_.set(x, y, colour);
    second_.set(x, y, colour);
  }
  void ask(int x, int y) const {
    first_.ask(x, y);
    second_.ask(x, y);
  }

private:
  // A context's surface, or none (no context: width and height 0).
  struct Target {
    Target() = default;
    explicit Target(HDC dc) {
      if (dc == nullptr) return;
      Surface& surface = *dc->target;
      pixels = surface.pixels.data();
      width = static_cast<unsigned>(surface.width);
      height = static_cast<unsigned>(surface.height);
    }
    bool contains(int x, int y) const {
      return static_cast<unsigned>(x) < width && static_cast<unsigned>(y) < height;
    }
    COLORREF* at(int x, int y) const { return pixels + static_cast<std::size_t>(y) * width + static_cast<unsigned>(x); }
    void set(int x, int y, COLORREF colour) const {
      if (contains(x, y)) *at(x, y) = colour & 0x00FFFFFF;
    }
    void ask(int x, int y) const {
      if (contains(x, y)) __builtin_prefetch(at(x, y), 1);
    }
    COLORREF* pixels = nullptr;
    unsigned width = 0;
    unsigned height = 0;
  };
  Target first_;
  Target second_;
};

}  // namespace platform
