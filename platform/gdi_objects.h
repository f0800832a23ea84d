#pragma once
// What the GDI handles point at, inside the layer. A device context draws on one surface: the
// window's client area for a window's context, the selected bitmap for a memory context.
//
// Ownership: bitmaps, brushes and memory contexts live in the layer's registry (gdi.cpp) until
// the process ends or a test resets the layer; a window owns its own context.
#include <memory>

#include "platform/surface.h"
#include "platform/win32.h"

struct PlatformGdiObject {
  enum class Kind { bitmap, brush };

  Kind kind;
  COLORREF colour = 0;                        // a brush's colour
  std::unique_ptr<platform::Surface> pixels;  // a bitmap's pixels
};

struct PlatformDC {
  platform::Surface* target = nullptr;  // where drawing lands
  HGDIOBJ bitmap = nullptr;             // selected into a memory context
  HGDIOBJ brush = nullptr;
  COLORREF textColour = 0x000000;
  COLORREF backgroundColour = 0xFFFFFF;
  int backgroundMode = OPAQUE;
};

namespace platform {

// A memory context's bitmap before any is selected: one black pixel, as GDI gives it.
HGDIOBJ defaultBitmap();

// Frees every bitmap and memory context made so far (a test's reset); their handles become
// invalid.
void resetGdiObjects();

}  // namespace platform
