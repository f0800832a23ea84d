#include "display/drawing.h"

HWND mainWindow = nullptr;
HDC windowDC = nullptr;
HDC bufferDC = nullptr;
HBITMAP bufferBitmap = nullptr;

void paintOrganism(HDC dc, const Organism& organism) {
  const int32_t x = organism.x;
  const int32_t y = organism.y;
  SelectObject(bufferDC, bufferBitmap);
  COLORREF colour;
  if (isPlant(organism))
    colour = plantColour;
  else if (isHerbivore(organism))
    colour = herbivoreColour;
  else if (isCarnivore(organism))
    colour = carnivoreColour;
  else
    return;
  SetPixel(dc, x, y, colour);
  SetPixel(bufferDC, x, y, colour);
}

void clearPixel(HDC dc, int32_t x, int32_t y) {
  SetPixel(dc, x, y, clearedColour);
  SelectObject(bufferDC, bufferBitmap);
  SetPixel(bufferDC, x, y, clearedColour);
}

void clearClientArea() {
  RECT client;
  GetClientRect(mainWindow, &client);
  windowDC = GetDC(mainWindow);
  FillRect(windowDC, &client, GetStockObject(BLACK_BRUSH));
  ReleaseDC(mainWindow, windowDC);
}

void stepAndPaint(HDC dc, Organism& organism) {
  clearPixel(dc, organism.x, organism.y);
  organism.move();
  paintOrganism(dc, organism);
}
