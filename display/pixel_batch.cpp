/*
 * Gathers pixel changes in caller-given room cut into chunks of chunkWords words. Each band owns a
 * chain of chunks linked by their first word, and change appends to its band's last chunk.
 * makeGathered walks the bands in order and writes each entry straight into both surfaces' rows,
 * then empties the chains so the room is reused. The destructor does the same and clears open_.
 */
#include "display/pixel_batch.h"

#include "platform/gdi_objects.h"
#include "platform/pixel_pair.h"

#include <algorithm>
#include <cassert>

PixelBatch* PixelBatch::open_ = nullptr;

PixelBatch::PixelBatch(HDC dc, std::span<uint32_t> room)
    : dc_(dc), room_(room), chunks_(static_cast<uint32_t>(std::min<std::size_t>(room.size() / chunkWords, noChunk))) {
  assert(open_ == nullptr);  // one batch at a time
  empty();
  open_ = this;
}

PixelBatch::~PixelBatch() {
  makeGathered();
  open_ = nullptr;
}

void PixelBatch::makeAtOnce(int32_t x, int32_t y, COLORREF colour) {
  platform::setPixelOnBoth(dc_, bufferDC, bufferBitmap, x, y, colour);
}

bool PixelBatch::startChunk(uint32_t band) {
  if (nextChunk_ == chunks_) return false;
  const uint32_t c = nextChunk_++;
  uint32_t* words = chunk(c);
  words[0] = noChunk;
  // A band's first chunk starts its chain; any later chunk is linked from the first word of the
  // band's previous last chunk.
  if (last_[band] == noChunk)
    first_[band] = c;
  else
    chunk(last_[band])[0] = c;
  last_[band] = c;
  begin_[band] = words + 1;
  at_[band] = words + 1;
  end_[band] = words + chunkWords;
  return true;
}

void PixelBatch::makeGathered() {
  // The first change is made as drawing it alone would, selecting the back buffer's bitmap;
  // the others then find both surfaces where the first left them.
  bool first = true;
  platform::Surface* window = nullptr;
  platform::Surface* buffer = nullptr;
  for (uint32_t band = 0; band < bands; ++band) {
    for (uint32_t c = first_[band]; c != noChunk; c = chunk(c)[0]) {
      const uint32_t* words = chunk(c);
      // Every earlier chunk of the chain is full, since a new chunk is started only when at_
      // reaches end_.
      const uint32_t* end = c == last_[band] ? at_[band] : words + chunkWords;
      for (const uint32_t* e = words + 1; e != end; ++e) {
        const auto x = static_cast<int32_t>(*e & (xLimit - 1));
        // An entry for x 5, y 20 and colour index 2 is 5 | 20 << 12 | 2 << 22; y comes back here
        // as 20, which falls in band 1.
        const auto y = static_cast<int32_t>(*e >> 12 & (yLimit - 1));
        const COLORREF colour = entryColours[*e >> 22];
        if (first) {
          makeAtOnce(x, y, colour);
          window = dc_ != nullptr ? dc_->target : nullptr;
          buffer = bufferDC != nullptr ? bufferDC->target : nullptr;
          first = false;
          continue;
        }
        if (window != nullptr && window->contains(x, y)) window->row(y)[x] = colour;
        if (buffer != nullptr && buffer->contains(x, y)) buffer->row(y)[x] = colour;
      }
    }
  }
  empty();
}

void PixelBatch::empty() {
  nextChunk_ = 0;
  for (uint32_t band = 0; band < bands; ++band) {
    first_[band] = noChunk;
    last_[band] = noChunk;
    begin_[band] = nullptr;
    at_[band] = nullptr;
    end_[band] = nullptr;
  }
}
