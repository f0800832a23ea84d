#pragma once
// The habitat's one seam to the screen. Every organism is one pixel in its kind's colour on
// black; every change is made twice, on the window (through the device context given, always
// windowDC) and on the back buffer, from which a repaint restores the window.
//
// Thread: the simulation thread draws through these during feeding and upkeep, the interface
// thread during seeding; callers hold platform::displayLock() while the other thread runs.
#include "habitat/organism.h"
#include "platform/pixel_pair.h"
#include "platform/win32.h"

#include <cstdint>

// The display's handles, made once by the window's creation and never freed.
extern HWND mainWindow;
extern HDC windowDC;
extern HDC bufferDC;
extern HBITMAP bufferBitmap;

inline constexpr COLORREF plantColour = 0x00FF00;
inline constexpr COLORREF herbivoreColour = 0xFF0000;
inline constexpr COLORREF carnivoreColour = 0x0000FF;
inline constexpr COLORREF clearedColour = 0;

// Sets the organism's pixel to its kind's colour on dc and on the back buffer; an organism of
// no kind draws nothing.
void paintOrganism(HDC dc, const Organism& organism);

// Sets pixel (x, y) to black on dc and on the back buffer.
void clearPixel(HDC dc, int32_t x, int32_t y);

// Takes the window's context into windowDC and fills the client area with black; the back
// buffer keeps its pixels.
void clearClientArea();

// Asks for the memory of pixel (x, y) on dc and on the back buffer, for a walk that will draw
// there soon; draws nothing.
void askForPixel(HDC dc, int32_t x, int32_t y);

// Both surfaces of dc and the back buffer, taken once for a walk that draws on them (upkeep's):
// valid while the walk holds the display lock and nothing but the walk draws.
class WalkPainter {
public:
  explicit WalkPainter(HDC dc) : dc_(dc), pixels_(dc, bufferDC, bufferBitmap) {}
  HDC dc() const { return dc_; }
  void paintPlant(int32_t x, int32_t y) const { pixels_.set(x, y, plantColour); }
  void askForPixel(int32_t x, int32_t y) const { pixels_.ask(x, y); }

private:
  HDC dc_;
  platform::PixelPair pixels_;
};

// Clears the organism's pixel, lets it take its step, paints it at its new place; a plant's
// step leaves it in place, so a plant is only painted again. Inline: upkeep's walk calls it for
// every organism, and the calls cost a fifth of the walk.
inline void stepAndPaint(HDC dc, Organism& organism) {
  if (isPlant(organism))
    return platform::setPixelOnBoth(dc, bufferDC, bufferBitmap, organism.x, organism.y, plantColour);
  clearPixel(dc, organism.x, organism.y);
  organism.move();
  paintOrganism(dc, organism);
}

// The same within a walk that took its painter.
inline void stepAndPaint(const WalkPainter& painter, Organism& organism) {
  if (isPlant(organism)) return painter.paintPlant(organism.x, organism.y);
  clearPixel(painter.dc(), organism.x, organism.y);
  organism.move();
  paintOrganism(painter.dc(), organism);
}
