/*
 * Carries out the three drawing operations on a Surface. Each one clips its rectangle with clip,
 * writes the affected rows in place, and then reports the clipped rectangle once through
 * tellWritten. When the clipped span is empty, the operation returns before writing or reporting
 * anything.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The part of a rectangle that lies within [0, width) × [0, height), as half-open bounds.
struct Span {
  int left;
  int top;
  int right;
  int bottom;
  bool empty() const { return left >= right || top >= bottom; }
};

// Each bound is clamped into [0, limit], so a rectangle wholly outside the surface gives an empty
// span. For example, x = -5 with width 10 and limitWidth 8 gives left 0 and right 5.
Span clip(int x, int y, int width, int height, int limitWidth, int limitHeight) {
  // 64-bit sums: a caller's coordinates near the int range must not wrap.
  auto clampTo = [](int64_t v, int limit) { return static_cast<int>(std::clamp<int64_t>(v, 0, limit)); };
  return {clampTo(x, limitWidth), clampTo(y, limitHeight), clampTo(int64_t{x} + width, limitWidth),
          clampTo(int64_t{y} + height, limitHeight)};
}

uint32_t blendChannel(uint32_t under, uint32_t over, uint32_t alpha) {
  // Rounds to the nearest value by adding 127 before the division. For example, over 255, under 0
  // and alpha 128 give (32640 + 127) / 255 = 128.
  return (over * alpha + under * (255 - alpha) + 127) / 255;
}

}  // namespace

Surface::Surface(int width, int height, COLORREF fill)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<size_t>(this->width) * this->height, fill) {}

void fillRect(Surface& surface, int x, int y, int width, int height, COLORREF colour) {
  // For example, x 10 with width -3 becomes x 7 with width 3, which covers columns 7 to 9.
  if (width < 0) {
    x += width;
    width = -width;
  }
  if (height < 0) {
    y += height;
    height = -height;
  }
  Span span = clip(x, y, width, height, surface.width, surface.height);
  if (span.empty()) return;
  for (int row = span.top; row < span.bottom; ++row)
    std::fill(surface.row(row) + span.left, surface.row(row) + span.right, colour);
  surface.tellWritten(span.left, span.top, span.right - span.left, span.bottom - span.top);
}

void copyRect(Surface& dest, int x, int y, int width, int height, const Surface& src, int srcX, int srcY) {
  if (width <= 0 || height <= 0) return;
  // Clip in destination coordinates against the destination, then against the source moved
  // to where it lands.
  Span onDest = clip(x, y, width, height, dest.width, dest.height);
  // A source coordinate is the destination coordinate plus the shift. The span below is therefore
  // the destination clip intersected with the source's extent, [-shiftX, src.width - shiftX)
  // across and likewise down.
  int64_t shiftX = int64_t{srcX} - x;
  int64_t shiftY = int64_t{srcY} - y;
  Span span{
      static_cast<int>(std::max<int64_t>(onDest.left, -shiftX)),
      static_cast<int>(std::max<int64_t>(onDest.top, -shiftY)),
      static_cast<int>(std::min<int64_t>(onDest.right, src.width - shiftX)),
      static_cast<int>(std::min<int64_t>(onDest.bottom, src.height - shiftY)),
  };
  if (span.empty()) return;
  size_t bytes = static_cast<size_t>(span.right - span.left) * sizeof(COLORREF);
  auto copyRow = [&](int row) {
    // memmove rather than memcpy, because on one surface a row's source and destination may
    // overlap sideways.
    std::memmove(dest.row(row) + span.left, src.row(static_cast<int>(row + shiftY)) + (span.left + shiftX), bytes);
  };
  // On one surface moved downwards, copy from the bottom so that no row is overwritten
  // before it is read.
  if (&dest == &src && shiftY < 0) {
    for (int row = span.bottom - 1; row >= span.top; --row) copyRow(row);
  } else {
    for (int row = span.top; row < span.bottom; ++row) copyRow(row);
  }
  dest.tellWritten(span.left, span.top, span.right - span.left, span.bottom - span.top);
}

void blendMask(Surface& surface, int x, int y, const uint8_t* mask, int width, int height, int pitch, COLORREF colour) {
  Span span = clip(x, y, width, height, surface.width, surface.height);
  if (span.empty()) return;
  uint32_t red = colour & 0xFF;
  uint32_t green = (colour >> 8) & 0xFF;
  uint32_t blue = (colour >> 16) & 0xFF;
  for (int row = span.top; row < span.bottom; ++row) {
    // The mask is indexed from its own top-left corner, with pitch bytes per row. Clipping is
    // against the surface only, so the mask must cover all of width × height.
    const uint8_t* coverage = mask + static_cast<size_t>(row - y) * pitch;
    COLORREF* pixel = surface.row(row);
    for (int column = span.left; column < span.right; ++column) {
      uint32_t alpha = coverage[column - x];
      // Alpha 0 and alpha 255 skip the arithmetic. Alpha 255 also stores the colour with its top
      // byte cleared.
      if (alpha == 0) continue;
      COLORREF under = pixel[column];
      if (alpha == 255) {
        pixel[column] = colour & 0x00FFFFFF;
        continue;
      }
      // Each blended channel is at most 255, so the packed result keeps the top byte at 0.
      pixel[column] = blendChannel(under & 0xFF, red, alpha) | blendChannel((under >> 8) & 0xFF, green, alpha) << 8 |
                      blendChannel((under >> 16) & 0xFF, blue, alpha) << 16;
    }
  }
  surface.tellWritten(span.left, span.top, span.right - span.left, span.bottom - span.top);
}

}  // namespace platform
