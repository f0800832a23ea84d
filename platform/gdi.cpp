// GDI on memory surfaces: memory contexts, bitmaps, stock brushes and the raster calls.
// None of these calls locks: the program serialises drawing on shared surfaces itself.
#include <deque>
#include <mutex>
#include <new>

#include "platform/gdi_objects.h"

namespace {

// Stock brushes live outside the registry as plain statics, so resetGdiObjects never frees them
// and GetStockObject can hand out their addresses at any time.
PlatformGdiObject whiteBrush{PlatformGdiObject::Kind::brush, 0xFFFFFF, nullptr};
PlatformGdiObject blackBrush{PlatformGdiObject::Kind::brush, 0x000000, nullptr};

// Made on first use and kept for the whole run; every handle stays valid until a reset.
struct Registry {
  // Guards only the two deques while handles are made or freed; SelectObject and the drawing calls
  // never take it.
  std::mutex mutex;
  // A deque never moves its elements on emplace_back, so the addresses handed out as handles stay
  // put as more objects are made.
  std::deque<PlatformGdiObject> objects;
  std::deque<PlatformDC> contexts;
};

Registry& registry() {
  static Registry* instance = new Registry;  // never destroyed: the other thread may still draw
  return *instance;
}

}  // namespace

namespace platform {

HGDIOBJ defaultBitmap() {
  // A function-local static outside the registry: every memory context shares this one pixel, and
  // a reset leaves it alive.
  static PlatformGdiObject bitmap{PlatformGdiObject::Kind::bitmap, 0, std::make_unique<Surface>(1, 1, 0x000000)};
  return &bitmap;
}

// Destroys every bitmap and context, so any HDC or HBITMAP still held afterwards points at freed
// memory.
void resetGdiObjects() {
  Registry& all = registry();
  std::lock_guard lock(all.mutex);
  all.objects.clear();
  all.contexts.clear();
}

}  // namespace platform

HDC CreateCompatibleDC(HDC) {
  Registry& all = registry();
  std::lock_guard lock(all.mutex);
  // A new memory context draws on the shared default bitmap with the white brush until something
  // else is selected.
  PlatformDC& dc = all.contexts.emplace_back();
  dc.bitmap = platform::defaultBitmap();
  dc.target = dc.bitmap->pixels.get();
  dc.brush = &whiteBrush;
  return &dc;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // A zero or negative size gives null before anything is allocated.
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<platform::Surface> pixels;
  // A failed allocation becomes a null handle instead of an exception crossing the Windows-style
  // call.
  try {
    pixels = std::make_unique<platform::Surface>(width, height, 0x000000);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  Registry& all = registry();
  std::lock_guard lock(all.mutex);
  return &all.objects.emplace_back(PlatformGdiObject{PlatformGdiObject::Kind::bitmap, 0, std::move(pixels)});
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (dc == nullptr || object == nullptr) return nullptr;
  HGDIOBJ previous = nullptr;
  if (object->kind == PlatformGdiObject::Kind::brush) {
    previous = dc->brush;
    dc->brush = object;
  } else if (dc->bitmap != nullptr) {  // only memory contexts hold a bitmap
    previous = dc->bitmap;
    dc->bitmap = object;
    dc->target = object->pixels.get();
  }
  return previous;
}

HGDIOBJ GetStockObject(int object) {
  switch (object) {
    case WHITE_BRUSH: return &whiteBrush;
    case BLACK_BRUSH: return &blackBrush;
    default: return nullptr;
  }
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // Only BLACKNESS is carried out; every other raster operation returns FALSE without drawing.
  if (dc == nullptr || rop != BLACKNESS) return FALSE;
  platform::fillRect(*dc->target, x, y, width, height, 0x000000);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  if (dest == nullptr) return FALSE;
  // BLACKNESS needs no source, so it is handled before the source is checked.
  if (rop == BLACKNESS) {
    platform::fillRect(*dest->target, x, y, width, height, 0x000000);
    return TRUE;
  }
  if (rop != SRCCOPY || src == nullptr) return FALSE;
  platform::copyRect(*dest->target, x, y, width, height, *src->target, srcX, srcY);
  return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  platform::Surface& surface = *dc->target;
  if (!surface.contains(x, y)) return CLR_INVALID;
  // Drops the top byte: 0x01FF0000 is stored and returned as 0x00FF0000.
  colour &= 0x00FFFFFF;
  surface.pixels[static_cast<size_t>(y) * surface.width + x] = colour;
  surface.tellWritten(x, y, 1, 1);
  return colour;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (dc == nullptr || rect == nullptr || brush == nullptr || brush->kind != PlatformGdiObject::Kind::brush) return 0;
  // An empty or inverted rectangle, such as left 5 and right 5, still reports success but draws
  // nothing.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  platform::fillRect(*dc->target, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                     brush->colour);
  return 1;
}

int SetBkMode(HDC dc, int mode) {
  // Any mode other than TRANSPARENT or OPAQUE is refused with 0 and leaves the context unchanged.
  if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->backgroundMode;
  dc->backgroundMode = mode;
  return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (dc == nullptr) return CLR_INVALID;
  COLORREF previous = dc->textColour;
  dc->textColour = colour & 0x00FFFFFF;
  return previous;
}
