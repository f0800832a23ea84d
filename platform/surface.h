#pragma once
// A pixel surface in memory: the window's client area and every bitmap are one of these.
// Each pixel holds its COLORREF value (0x00BBGGRR) as it is, so that setting a pixel is one
// store and the presenter can hand rows to the screen without converting them.
//
// Nothing here locks: whoever draws on a surface shared between threads serialises with
// platform::displayLock().
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace platform {

// Told of every change that the drawing calls below and SetPixel make to a surface it
// watches, as the rectangle changed (within the surface, not empty). The pixel pairs'
// stores (pixel_pair.h) are not told: whoever makes them keeps track of them.
class SurfaceWatch {
public:
  virtual void written(int x, int y, int width, int height) = 0;

protected:
  ~SurfaceWatch() = default;
};

struct Surface {
  Surface(int width, int height, COLORREF fill);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool contains(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }
  COLORREF* row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const COLORREF* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }

  void tellWritten(int x, int y, int w, int h) const {
    if (watch != nullptr) watch->written(x, y, w, h);
  }

  int width;
  int height;
  std::vector<COLORREF> pixels;
  SurfaceWatch* watch = nullptr;
};

// Fills the rectangle (x, y, width, height) with the colour; a negative width or height
// extends to the left or upwards. Whatever falls outside the surface is left out.
void fillRect(Surface& surface, int x, int y, int width, int height, COLORREF colour);

// Copies the block of width × height from (srcX, srcY) of the source to (x, y) of the
// destination. Only pixels that lie inside both surfaces are copied; the rest of the
// destination block is left as it was. Source and destination may be one surface.
void copyRect(Surface& dest, int x, int y, int width, int height, const Surface& src, int srcX, int srcY);

// Lays the colour over the surface through a coverage mask (0 leaves a pixel as it was, 255
// sets it to the colour), the mask's top-left corner at (x, y); clipped to the surface.
void blendMask(Surface& surface, int x, int y, const uint8_t* mask, int width, int height, int pitch, COLORREF colour);

}  // namespace platform
