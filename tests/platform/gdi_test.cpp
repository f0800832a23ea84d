/*
 * Exercises the platform layer's in-memory GDI through memory contexts that hold bitmaps. It
 * covers pixel storage and clipping, PatBlt and BitBlt clipping and overlap, FillRect's exclusive
 * right and bottom edges, bitmap selection and stock brushes. Results are read back with
 * platform::testing::pixelAt. TearDown calls platform::testing::reset after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32.h"
#include "platform/win32_testing.h"

namespace {

using platform::testing::pixelAt;

constexpr COLORREF white = 0xFFFFFF;

class Gdi : public ::testing::Test {
protected:
  void TearDown() override { platform::testing::reset(); }

  // A memory context holding a new bitmap of the given size.
  static HDC bitmapDC(int width, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    // The new bitmap is selected into the context, so all drawing through dc lands in it; its
    // handle is not kept anywhere else.
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
    return dc;
  }

  static void fill(HDC dc, int width, int height, COLORREF colour) {
    // Fills by SetPixel one pixel at a time, so it relies only on SetPixel.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) SetPixel(dc, x, y, colour);
  }
};

TEST_F(Gdi, NewBitmapStartsBlackWithItsSize) {
  HDC dc = bitmapDC(905, 605);
  auto size = platform::testing::surfaceSize(dc);
  EXPECT_EQ(size.width, 905);
  EXPECT_EQ(size.height, 605);
  // ASSERT stops at the first wrong pixel instead of reporting up to 905 × 605 = 547525 failures.
  for (int y = 0; y < 605; ++y)
    for (int x = 0; x < 905; ++x) ASSERT_EQ(pixelAt(dc, x, y), 0u) << x << "," << y;
}

TEST_F(Gdi, SetPixelStoresTheColourValueAndClipsOutside) {
  HDC dc = bitmapDC(905, 605);
  struct Case {
    int x, y;
    COLORREF colour;
  };
  for (Case c : {Case{0, 0, 0x00FF00}, Case{899, 599, 0xFF0000}, Case{904, 604, 0x0000FF}, Case{450, 300, 0x123456}}) {
    // SetPixel returns the colour it stored. The case at 904,604 is the last pixel, which checks
    // that the right and bottom edges are inside.
    EXPECT_EQ(SetPixel(dc, c.x, c.y, c.colour), c.colour);
    EXPECT_EQ(pixelAt(dc, c.x, c.y), c.colour);
  }
  // Setting black returns 0, so here 0 is the colour itself, not CLR_INVALID.
  EXPECT_EQ(SetPixel(dc, 450, 300, 0), 0u);
  EXPECT_EQ(pixelAt(dc, 450, 300), 0u);
  // Each point lies one past an edge, and the last uses the int extremes. Every call returns
  // CLR_INVALID, and the two reads after it show that nothing was written.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {905, 0}, {0, 605}, {-2147483647 - 1, 2147483647}})
    EXPECT_EQ(SetPixel(dc, x, y, white), CLR_INVALID) << x << "," << y;
  EXPECT_EQ(pixelAt(dc, 0, 0), 0x00FF00u);
  EXPECT_EQ(pixelAt(dc, 904, 0), 0u);
}

TEST_F(Gdi, PatBltLargerThanTheBitmapBlackensOnlyTheColumnsItCovers) {
  HDC dc = bitmapDC(905, 605);
  fill(dc, 905, 605, white);
  // 741 rows exceeds the bitmap's 605, so the fill is clipped at the bottom, while the 900-column
  // width leaves columns 900..904 white.
  EXPECT_TRUE(PatBlt(dc, 0, 0, 900, 741, BLACKNESS));
  for (int y = 0; y < 605; ++y)
    for (int x = 0; x < 905; ++x) ASSERT_EQ(pixelAt(dc, x, y), x < 900 ? 0u : white) << x << "," << y;
}

TEST_F(Gdi, PatBltWithNegativeSizeFillsTowardsTheOrigin) {
  HDC dc = bitmapDC(10, 10);
  fill(dc, 10, 10, white);
  PatBlt(dc, 5, 5, -2, -3, BLACKNESS);  // columns 3..4, rows 2..4
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      ASSERT_EQ(pixelAt(dc, x, y), (x >= 3 && x < 5 && y >= 2 && y < 5) ? 0u : white) << x << "," << y;
}

// Every destination pixel after a BitBlt, against a model of the clipping: a pixel of the
// block changes only where both it and its source pixel lie inside their surfaces.
TEST_F(Gdi, BitBltCopiesOnlyWhereSourceAndDestinationBothExist) {
  struct Case {
    int x, y, width, height, srcX, srcY;
  };
  const Case cases[] = {
      {1, 1, 4, 4, 0, 0},      // wholly inside
      {-2, -1, 4, 4, 0, 0},    // off the destination's top left
      {4, 3, 4, 4, 0, 0},      // off the destination's bottom right
      {0, 0, 6, 6, 2, 1},      // past the source's bottom right
      {2, 2, 3, 3, -1, -2},    // before the source's top left
      {0, 0, 100, 100, 0, 0},  // far larger than both
  };
  constexpr int srcSize = 4, destSize = 6;
  constexpr COLORREF marker = 0xABCDEF;
  // x+1 goes in the middle byte of the top two and y+1 in the next, so every source pixel differs
  // and none is black or the marker. For example, (0,0) gives 0x010100.
  auto sourceColour = [](int x, int y) { return static_cast<COLORREF>(0x010000 * (x + 1) + 0x000100 * (y + 1)); };
  for (const Case& c : cases) {
    HDC src = bitmapDC(srcSize, srcSize);
    for (int y = 0; y < srcSize; ++y)
      for (int x = 0; x < srcSize; ++x) SetPixel(src, x, y, sourceColour(x, y));
    HDC dest = bitmapDC(destSize, destSize);
    fill(dest, destSize, destSize, marker);
    EXPECT_TRUE(BitBlt(dest, c.x, c.y, c.width, c.height, src, c.srcX, c.srcY, SRCCOPY));
    for (int y = 0; y < destSize; ++y)
      for (int x = 0; x < destSize; ++x) {
        // The source pixel this destination pixel would copy from. In the case {0,0,6,6,2,1},
        // destination (3,4) maps to source (5,5), which is outside the 4×4 source, so the marker
        // stays.
        int sx = x - c.x + c.srcX, sy = y - c.y + c.srcY;
        bool inBlock = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
        bool inSource = sx >= 0 && sx < srcSize && sy >= 0 && sy < srcSize;
        COLORREF expected = inBlock && inSource ? sourceColour(sx, sy) : marker;
        ASSERT_EQ(pixelAt(dest, x, y), expected) << "case at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
  }
}

TEST_F(Gdi, BitBltWithinOneBitmapCopiesAsIfThroughATemporary) {
  HDC dc = bitmapDC(3, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 3; ++x) SetPixel(dc, x, y, static_cast<COLORREF>(y + 1));
  // The ranges overlap. A top-down copy would read rows 2..3 after overwriting them and give rows
  // 4..5 the values 1 and 2 again. Instead, each row y ≥ 2 must hold y-1, the original value of
  // row y-2; row 5 gets 4.
  BitBlt(dc, 0, 2, 3, 4, dc, 0, 0, SRCCOPY);  // rows 0..3 down to rows 2..5
  for (int y = 0; y < 6; ++y) EXPECT_EQ(pixelAt(dc, 1, y), static_cast<COLORREF>(y < 2 ? y + 1 : y - 1)) << y;
}

TEST_F(Gdi, RepaintOfTheClientFromTheSmallerBufferLeavesBlackBelowIt) {
  HDC window = bitmapDC(905, 690);
  fill(window, 905, 690, white);
  HDC buffer = bitmapDC(905, 605);
  SetPixel(buffer, 904, 604, 0x0000FF);
  // The window is 690 rows tall but the buffer only 605. Blackening first and then copying leaves
  // rows 605..689 black rather than the earlier white.
  PatBlt(window, 0, 0, 905, 690, BLACKNESS);
  BitBlt(window, 0, 0, 905, 690, buffer, 0, 0, SRCCOPY);
  EXPECT_EQ(pixelAt(window, 904, 604), 0x0000FFu);
  EXPECT_EQ(pixelAt(window, 904, 605), 0u);
  EXPECT_EQ(pixelAt(window, 0, 689), 0u);
}

TEST_F(Gdi, FillRectFillsRightAndBottomExclusiveWithTheBrushColour) {
  HDC dc = bitmapDC(8, 8);
  RECT rect{2, 3, 5, 7};
  // FillRect returns 1. The rect {2,3,5,7} covers x 2..4 and y 3..6, which is 3 × 4 = 12 pixels.
  EXPECT_EQ(FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(pixelAt(dc, x, y), (x >= 2 && x < 5 && y >= 3 && y < 7) ? white : 0u) << x << "," << y;
  // A rectangle past every edge is clipped to the bitmap, not refused; the pixel at 3,4 turns
  // black again.
  RECT whole{-10, -10, 100, 100};
  FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(pixelAt(dc, 3, 4), 0u);
}

TEST_F(Gdi, AMemoryContextDrawsIntoTheBitmapSelectedLast) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP first = CreateCompatibleBitmap(dc, 4, 4);
  HBITMAP second = CreateCompatibleBitmap(dc, 4, 4);
  // The first selection returns the context's initial object, which is non-null.
  HGDIOBJ initial = SelectObject(dc, first);
  EXPECT_NE(initial, nullptr);
  SetPixel(dc, 1, 1, white);
  EXPECT_EQ(SelectObject(dc, second), first);
  // pixelAt reads through the currently selected bitmap, so the pixel drawn into first is not seen
  // while second is selected.
  EXPECT_EQ(pixelAt(dc, 1, 1), 0u);
  SetPixel(dc, 2, 2, white);
  EXPECT_EQ(SelectObject(dc, first), second);
  EXPECT_EQ(pixelAt(dc, 1, 1), white);
  EXPECT_EQ(pixelAt(dc, 2, 2), 0u);
  EXPECT_EQ(SelectObject(dc, first), first);  // selecting again changes nothing
}

TEST_F(Gdi, StockBrushesAreSharedHandles) {
  EXPECT_EQ(GetStockObject(BLACK_BRUSH), GetStockObject(BLACK_BRUSH));
  EXPECT_NE(GetStockObject(BLACK_BRUSH), GetStockObject(WHITE_BRUSH));
  // An unknown stock index yields nullptr.
  EXPECT_EQ(GetStockObject(99), nullptr);
}

}  // namespace
