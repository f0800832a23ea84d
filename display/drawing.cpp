/*
 * Defines the display's handles and the known-plant bitmap, together with the paint and clear
 * calls that keep that bitmap true. A non-plant paint or a clear forgets its pixel; surfaces
 * report every other write through written, which clears the bits it covers; drawOn wipes
 * everything whenever the painter's pair of surfaces changes.
 */
#include "display/drawing.h"

#include "habitat/organism_kind.h"
#include "platform/pixel_pair.h"

#include <algorithm>
#include <iterator>

HWND mainWindow = nullptr;
HDC windowDC = nullptr;
HDC bufferDC = nullptr;
HBITMAP bufferBitmap = nullptr;
KnownPlantPixels knownPlantPixels;

void KnownPlantPixels::drawOn(platform::Surface& window, platform::Surface& buffer) {
  // A surface made since at the same place watches nothing yet.
  if (&window == window_ && &buffer == buffer_ && window.watch == this && buffer.watch == this) return;
  // Every bit is cleared before the new pair is watched.
  std::fill(std::begin(bits_), std::end(bits_), 0);
  window_ = &window;
  buffer_ = &buffer;
  window.watch = this;
  buffer.watch = this;
}

void KnownPlantPixels::written(int x, int y, int width, int height) {
  // A repaint covers the whole field: row by row, a word at a time.
  const int left = std::max(x, 0);
  // Clipped to the field; a rectangle wholly outside it leaves left >= right or no rows, and
  // nothing changes.
  const int right = std::min(x + width, int{fieldWidth});
  const int bottom = std::min(y + height, int{fieldHeight});
  for (int row = std::max(y, 0); row < bottom && left < right; ++row) {
    uint32_t i = static_cast<uint32_t>(row) * fieldWidth + static_cast<uint32_t>(left);
    const uint32_t end = static_cast<uint32_t>(row) * fieldWidth + static_cast<uint32_t>(right);
    // Three stretches per row: single bits up to a 64-bit boundary, whole words, then single bits
    // at the end; e.g. indices 60 to 199 clear 60..63 one by one, words for 64..191, then
    // 192..199.
    for (; i < end && i % 64 != 0; ++i) unmark(i);
    for (; i + 64 <= end; i += 64) bits_[i / 64] = 0;
    for (; i < end; ++i) unmark(i);
  }
}

void paintOrganism(HDC dc, const Organism& organism) {
  const int32_t x = organism.x;
  const int32_t y = organism.y;
  COLORREF colour;
  if (!kindColour(organism, colour)) {
    SelectObject(bufferDC, bufferBitmap);  // as a paint of a kind would leave the buffer's context
    return;
  }
  // A plant's paint here marks nothing as known; only a WalkPainter learns pixels.
  if (colour != plantColour) knownPlantPixels.forget(x, y);
  platform::setPixelOnBoth(dc, bufferDC, bufferBitmap, x, y, colour);
}

void clearPixel(HDC dc, int32_t x, int32_t y) {
  knownPlantPixels.forget(x, y);
  platform::setPixelOnBoth(dc, bufferDC, bufferBitmap, x, y, clearedColour);
}

void clearClientArea() {
  RECT client;
  GetClientRect(mainWindow, &client);
  windowDC = GetDC(mainWindow);
  FillRect(windowDC, &client, GetStockObject(BLACK_BRUSH));
  ReleaseDC(mainWindow, windowDC);
}
