#include "display/drawing.h"

#include "habitat/organism_kind.h"
#include "platform/pixel_pair.h"

HWND mainWindow = nullptr;
HDC windowDC = nullptr;
HDC bufferDC = nullptr;
HBITMAP bufferBitmap = nullptr;

void paintOrganism(HDC dc, const Organism& organism) {
  const int32_t x = organism.x;
  const int32_t y = organism.y;
  COLORREF colour;
  switch (kindOf(organism)) {
    case OrganismKind::plant: colour = plantColour; break;
    case OrganismKind::herbivore: colour = herbivoreColour; break;
    case OrganismKind::carnivore: colour = carnivoreColour; break;
    case OrganismKind::none:
      SelectObject(bufferDC, bufferBitmap);  // as a paint of a kind would leave the buffer's context
      return;
  }
  platform::setPixelOnBoth(dc, bufferDC, bufferBitmap, x, y, colour);
}

void clearPixel(HDC dc, int32_t x, int32_t y) {
  platform::setPixelOnBoth(dc, bufferDC, bufferBitmap, x, y, clearedColour);
}

void askForPixel(HDC dc, int32_t x, int32_t y) {
  platform::askForPixel(dc, x, y);
  platform::askForPixel(bufferDC, x, y);
}

void clearClientArea() {
  RECT client;
  GetClientRect(mainWindow, &client);
  windowDC = GetDC(mainWindow);
  FillRect(windowDC, &client, GetStockObject(BLACK_BRUSH));
  ReleaseDC(mainWindow, windowDC);
}
