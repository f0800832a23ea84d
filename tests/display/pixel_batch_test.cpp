#include "display/pixel_batch.h"

#include "display/drawing.h"
#include "habitat/organism.h"
#include "platform/win32_testing.h"
#include "program_window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using platform::testing::pixelAt;

namespace {

struct Change {
  int32_t x;
  int32_t y;
  COLORREF colour;
};

// Changes crowded on a few rows and columns, so that pixels and bands are changed many times
// over, in every colour an entry holds and one it does not, with places off both surfaces and
// beyond what an entry holds.
std::vector<Change> crowdedChanges() {
  std::mt19937 generator(15);
  const COLORREF colours[] = {clearedColour, plantColour, herbivoreColour, carnivoreColour};
  const int32_t places[] = {0, 1, 15, 16, 17, 40, 599, 600, 604, 605, 689, 899, 904};
  std::vector<Change> changes;
  for (int i = 0; i < 6000; ++i) {
    const int32_t x = places[generator() % std::size(places)] + static_cast<int32_t>(generator() % 3);
    const int32_t y = places[generator() % std::size(places)];
    changes.push_back({x, y, colours[generator() % std::size(colours)]});
  }
  changes.insert(changes.begin() + 100, {{3, 3, 0x123456},
                                         {-1, 5, plantColour},
                                         {5000, 5, plantColour},
                                         {5, 1500, herbivoreColour},
                                         {3, 3, plantColour}});
  return changes;
}

// A change as the drawing operations make it on their own: an organism of its colour's kind
// painted, or a pixel cleared; the colour no kind has is made as a batch must make it too.
void draw(const Change& c) {
  if (c.colour == clearedColour) {
    clearPixel(windowDC, c.x, c.y);
  } else if (c.colour == plantColour) {
    paintOrganism(windowDC, Plant(c.x, c.y, 0, 1));
  } else if (c.colour == herbivoreColour) {
    paintOrganism(windowDC, Herbivore(c.x, c.y, 0, 1));
  } else if (c.colour == carnivoreColour) {
    paintOrganism(windowDC, Carnivore(c.x, c.y, 0, 1));
  } else if (PixelBatch* batch = PixelBatch::gathering(windowDC)) {
    batch->change(c.x, c.y, c.colour);
  } else {
    SetPixel(windowDC, c.x, c.y, c.colour);
    SelectObject(bufferDC, bufferBitmap);
    SetPixel(bufferDC, c.x, c.y, c.colour);
  }
}

struct Surfaces {
  std::vector<COLORREF> window;
  std::vector<COLORREF> buffer;
  HGDIOBJ selected;
  bool operator==(const Surfaces&) const = default;
};

class PixelBatchTest : public testing::Test {
protected:
  void SetUp() override {
    blackenProgramWindow();
    // Another bitmap selected: the first change selects the back buffer's again.
    SelectObject(bufferDC, other);
  }
  void TearDown() override { SelectObject(bufferDC, bufferBitmap); }

  static Surfaces read() {
    HGDIOBJ selected = SelectObject(bufferDC, bufferBitmap);
    Surfaces s{{}, {}, selected};
    for (int y = 0; y < 690; ++y)
      for (int x = 0; x < 905; ++x) {
        s.window.push_back(pixelAt(windowDC, x, y));
        if (y < 605) s.buffer.push_back(pixelAt(bufferDC, x, y));
      }
    SelectObject(bufferDC, selected);
    return s;
  }

  HBITMAP other = CreateCompatibleBitmap(windowDC, 4, 4);
};

TEST_F(PixelBatchTest, EveryPixelEndsAsTheChangesOneByOneLeaveItWhateverTheRoom) {
  const std::vector<Change> changes = crowdedChanges();
  for (const Change& c : changes) draw(c);
  const Surfaces oneByOne = read();

  // No room, one chunk, a few (the room fills again and again), and room for all.
  for (const std::size_t words :
       {std::size_t{0}, std::size_t{1500}, std::size_t{5000}, PixelBatch::wordsFor(changes.size())}) {
    SetUp();
    std::vector<uint32_t> room(words);
    {
      PixelBatch batch(windowDC, room);
      for (const Change& c : changes) draw(c);
    }
    EXPECT_TRUE(read() == oneByOne) << words << " words";
    EXPECT_EQ(PixelBatch::gathering(windowDC), nullptr);
  }
}

TEST_F(PixelBatchTest, OnlyItsOwnContextIsGatheredAndNothingChangesTheSelectionUntilAChange) {
  std::vector<uint32_t> room(PixelBatch::wordsFor(10));
  {
    PixelBatch batch(windowDC, room);
    EXPECT_EQ(PixelBatch::gathering(bufferDC), nullptr);
    EXPECT_EQ(PixelBatch::gathering(windowDC), &batch);
  }
  EXPECT_EQ(read().selected, other);  // a batch of no change selects nothing
  {
    PixelBatch batch(windowDC, room);
    clearPixel(bufferDC, 7, 7);  // made at once
    EXPECT_EQ(read().selected, bufferBitmap);
  }
}

}  // namespace
