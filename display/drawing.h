#pragma once
// The habitat's one seam to the screen. Every organism is one pixel in its kind's colour on
// black; every change is made twice, on the window (through the device context given, always
// windowDC) and on the back buffer, from which a repaint restores the window.
//
// Thread: the simulation thread draws through these during feeding and upkeep, the interface
// thread during seeding; callers hold platform::displayLock() while the other thread runs.
#include "habitat/nutrient_grid.h"
#include "habitat/organism.h"
#include "habitat/organism_kind.h"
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

// The colour of the organism's kind into colour; false for an organism of no kind.
inline bool kindColour(const Organism& organism, COLORREF& colour) {
  switch (kindOf(organism)) {
    case OrganismKind::plant: colour = plantColour; return true;
    case OrganismKind::herbivore: colour = herbivoreColour; return true;
    case OrganismKind::carnivore: colour = carnivoreColour; return true;
    case OrganismKind::none: break;
  }
  return false;
}

// Sets pixel (x, y) to black on dc and on the back buffer.
void clearPixel(HDC dc, int32_t x, int32_t y);

// Takes the window's context into windowDC and fills the client area with black; the back
// buffer keeps its pixels.
void clearClientArea();

// The field's pixels known to show a plant on both a window's surface and the back buffer, so
// that a walk's painter can leave out the stores that would repeat them: most plants stand
// where their last upkeep painted them. Only a painter marks a pixel known, where it painted
// a plant; clearPixel and the paint of any other kind unmark theirs, and the surfaces tell of
// every other change (platform::SurfaceWatch), which unmarks what it covers. When a painter
// draws on other surfaces than the ones known, nothing is known.
class KnownPlantPixels final : public platform::SurfaceWatch {
public:
  bool known(int32_t x, int32_t y) const {
    const auto i = indexOf(x, y);
    return i < pixels && (bits_[i / 64] >> (i % 64) & 1) != 0;
  }
  void learn(int32_t x, int32_t y) {
    if (const auto i = indexOf(x, y); i < pixels) bits_[i / 64] |= uint64_t{1} << (i % 64);
  }
  void forget(int32_t x, int32_t y) {
    if (const auto i = indexOf(x, y); i < pixels) unmark(i);
  }
  // A painter draws on these two surfaces: what was known of others is forgotten, and both are
  // watched from here on.
  void drawOn(platform::Surface& window, platform::Surface& buffer);
  void written(int x, int y, int width, int height) override;

private:
  static constexpr uint32_t pixels = uint32_t{fieldWidth} * fieldHeight;
  static uint32_t indexOf(int32_t x, int32_t y) {
    return static_cast<uint32_t>(x) < uint32_t{fieldWidth} && static_cast<uint32_t>(y) < uint32_t{fieldHeight}
               ? static_cast<uint32_t>(y) * fieldWidth + static_cast<uint32_t>(x)
               : pixels;
  }
  void unmark(uint32_t i) { bits_[i / 64] &= ~(uint64_t{1} << (i % 64)); }
  uint64_t bits_[(pixels + 63) / 64] = {};
  const platform::Surface* window_ = nullptr;
  const platform::Surface* buffer_ = nullptr;
};

extern KnownPlantPixels knownPlantPixels;

// Both surfaces of dc and the back buffer, taken once for a walk that draws on them (upkeep's,
// feeding's): valid while the walk holds the display lock and nothing but the walk draws. A
// plant's paint where that plant is known to show already is left out, and so is asking for its
// pixels.
class WalkPainter {
public:
  explicit WalkPainter(HDC dc) : dc_(dc), pixels_(dc, bufferDC, bufferBitmap) {
    if (dc != nullptr && bufferDC != nullptr) {
      knownPlantPixels.drawOn(*dc->target, *bufferDC->target);
      known_ = &knownPlantPixels;
    }
  }
  HDC dc() const { return dc_; }
  void paintPlant(int32_t x, int32_t y) const {
    if (known_ == nullptr) return pixels_.set(x, y, plantColour);
    if (known_->known(x, y)) return;
    pixels_.set(x, y, plantColour);
    known_->learn(x, y);
  }
  void askForPixel(int32_t x, int32_t y) const {
    if (known_ == nullptr || !known_->known(x, y)) pixels_.ask(x, y);
  }
  // Asks for pixel (x, y) for a clear to come, known to show a plant or not.
  void askForPixelToClear(int32_t x, int32_t y) const { pixels_.ask(x, y); }
  // What clearPixel(dc(), x, y) does, on the surfaces taken.
  void clearPixel(int32_t x, int32_t y) const {
    knownPlantPixels.forget(x, y);
    pixels_.set(x, y, clearedColour);
  }
  // What paintOrganism(dc(), organism) does for an animal, on the surfaces taken. An organism of
  // no kind draws nothing; the buffer's context holds the bitmap already.
  void paintAnimal(const Organism& animal) const {
    COLORREF colour;
    if (!kindColour(animal, colour)) return;
    knownPlantPixels.forget(animal.x, animal.y);
    pixels_.set(animal.x, animal.y, colour);
  }

private:
  HDC dc_;
  platform::PixelPair pixels_;
  KnownPlantPixels* known_ = nullptr;  // none when a surface is missing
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

// Clears pixel (x, y) within a walk that took its painter.
inline void clearPixel(const WalkPainter& painter, int32_t x, int32_t y) { painter.clearPixel(x, y); }

// The same within a walk that took its painter.
inline void stepAndPaint(const WalkPainter& painter, Organism& organism) {
  if (isPlant(organism)) return painter.paintPlant(organism.x, organism.y);
  clearPixel(painter, organism.x, organism.y);
  organism.move();
  painter.paintAnimal(organism);
}
