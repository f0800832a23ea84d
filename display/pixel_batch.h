#pragma once
// Pixel changes gathered and made a band of rows at a time. A walk that draws on every
// organism, as upkeep does, changes pixels scattered over the whole field, on both surfaces,
// and would wait on the memory of each in turn; most lines of the surfaces are changed several
// times in one walk. Gathered by band, the changes are made when the batch closes, band after
// band, and each band's lines come into the cache once.
//
// Every change of one pixel falls into the band of its row, and a band's changes are made in
// the order they were asked for, so each pixel ends as the changes made one by one would have
// left it, and the back buffer's context ends with the bitmap selected as they would leave it.
// A change of the pixel that its band's last change was of takes that change's place, as the
// pixel ends the same (a plant's clearing and painting in one place leave one change).
// A change that cannot be gathered (a colour or place outside what an entry holds) first makes
// what is gathered, then is made at once; so is everything when the room is full.
//
// While a batch is open, the drawing operations (drawing.h) gather what they change on its
// context; nothing else may draw on its surfaces, nor read them, until it closes. One batch
// at a time. Thread: the thread that draws, holding platform::displayLock() throughout.
#include "display/drawing.h"
#include "platform/win32.h"

#include <cstddef>
#include <cstdint>
#include <span>

class PixelBatch {
public:
  // Opens a batch of the changes on dc and the back buffer, in `room` (its words are
  // overwritten; too little room for a band gathers nothing).
  PixelBatch(HDC dc, std::span<uint32_t> room);
  // Makes what is gathered and closes.
  ~PixelBatch();
  PixelBatch(const PixelBatch&) = delete;
  PixelBatch& operator=(const PixelBatch&) = delete;

  // The words of room that gather about `changes` changes, with each band's part-filled chunk.
  static constexpr std::size_t wordsFor(std::size_t changes) { return changes + (bands + 1) * chunkWords; }

  // The open batch gathering changes on dc, or null.
  static PixelBatch* gathering(HDC dc) { return open_ != nullptr && open_->dc_ == dc ? open_ : nullptr; }

  // Pixel (x, y) of the batch's context and of the back buffer becomes `colour`, in its turn.
  void change(int32_t x, int32_t y, COLORREF colour) {
    const uint32_t entry = entryOf(x, y, colour);
    if (entry != ungathered) {
      const uint32_t band = static_cast<uint32_t>(y) >> bandShift;
      uint32_t* at = at_[band];
      // The last change of the band was of this pixel: this one leaves the pixel as both do.
      if (at != begin_[band] && ((at[-1] ^ entry) & placeBits) == 0) {
        at[-1] = entry;
        return;
      }
      if (at != end_[band] || startChunk(band)) {
        *at_[band]++ = entry;
        return;
      }
    }
    makeGathered();
    makeAtOnce(x, y, colour);
  }

  // Makes every change gathered so far; the batch stays open.
  void makeGathered();

private:
  // An entry: x in bits 0-11, y in 12-21, the colour's index in 22-23.
  static constexpr int32_t xLimit = 1 << 12;
  static constexpr int32_t yLimit = 1 << 10;
  static constexpr uint32_t placeBits = (1u << 22) - 1;
  static constexpr uint32_t ungathered = 0xFFFFFFFF;
  // Bands of 16 rows: a band of both surfaces, about 116 KB at the window's width, stays in the
  // cache while it is made.
  static constexpr int bandShift = 4;
  static constexpr uint32_t bands = yLimit >> bandShift;
  // A chunk: the index of the band's next chunk, then entries.
  static constexpr std::size_t chunkWords = 1024;
  static constexpr uint32_t noChunk = 0xFFFFFFFF;

  static uint32_t entryOf(int32_t x, int32_t y, COLORREF colour) {
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(xLimit) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(yLimit))
      return ungathered;
    uint32_t index;
    switch (colour) {
      case clearedColour: index = 0; break;
      case plantColour: index = 1; break;
      case herbivoreColour: index = 2; break;
      case carnivoreColour: index = 3; break;
      default: return ungathered;
    }
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 12 | index << 22;
  }
  static constexpr COLORREF entryColours[] = {clearedColour, plantColour, herbivoreColour, carnivoreColour};
  void makeAtOnce(int32_t x, int32_t y, COLORREF colour);
  // Gives the band a new chunk at the end of its chain; false when the room is used up.
  bool startChunk(uint32_t band);
  uint32_t* chunk(uint32_t index) { return room_.data() + std::size_t{index} * chunkWords; }
  void empty();

  static PixelBatch* open_;

  HDC dc_;
  std::span<uint32_t> room_;
  uint32_t chunks_;     // whole chunks in room
  uint32_t nextChunk_;  // the first never given since the batch was last emptied
  uint32_t first_[bands];
  uint32_t last_[bands];
  uint32_t* begin_[bands];  // the first entry of the band's last chunk
  uint32_t* at_[bands];
  uint32_t* end_[bands];
};
