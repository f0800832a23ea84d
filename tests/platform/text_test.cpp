/*
 * Checks TextOutA on a 300×60 memory bitmap that SetUp creates for each test; draw formats text
 * with wsprintfA first. Results are judged by scanning the whole surface: changed bounds every
 * pixel unlike a background, and count tallies pixels of one colour. The tests cover transparent
 * and opaque background modes, the extent of a panel line at its widest value, and clipping at and
 * beyond the surface edges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/win32.h"
#include "platform/win32_testing.h"

namespace {

using platform::testing::pixelAt;

struct Box {
  // Starts inverted, so the first differing pixel sets all four sides; if no pixel differs, the
  // box stays inverted.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // inclusive
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class Text : public ::testing::Test {
protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, CreateCompatibleBitmap(dc, width, height));
  }
  void TearDown() override { platform::testing::reset(); }

  int draw(int x, int y, const char* pattern, int value) {
    char line[64];
    // The count from wsprintfA goes to TextOutA, so the terminator is never drawn. 64 bytes hold
    // the longest panel line, 36 characters.
    int length = wsprintfA(line, pattern, value);
    EXPECT_TRUE(TextOutA(dc, x, y, line, length));
    return length;
  }

  // The box around every pixel that is not `background`.
  Box changed(COLORREF background) const {
    Box box;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (pixelAt(dc, x, y) != background) {
          box.left = std::min(box.left, x);
          box.right = std::max(box.right, x);
          box.top = std::min(box.top, y);
          box.bottom = std::max(box.bottom, y);
        }
    return box;
  }

  int count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += pixelAt(dc, x, y) == colour;
    return n;
  }

  static constexpr int width = 300;
  static constexpr int height = 60;
  HDC dc = nullptr;
};

TEST_F(Text, TransparentOverBlackDrawsShadesOfTheTextColourAndLeavesTheRest) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0x00FF00);
  draw(20, 10, " Plant           : %15d  ", 6000);
  EXPECT_GE(count(0x00FF00), 5) << "fully covered pixels take the text colour exactly";
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      ASSERT_EQ(pixelAt(dc, x, y) & 0xFF00FF, 0u) << "only shades of green at " << x << "," << y;
  Box box = changed(0);
  EXPECT_GE(box.left, 20);
  EXPECT_GE(box.top, 10);
}

TEST_F(Text, APanelLineFitsItsBoxAndLineSpacing) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  const char* lines[] = {" Generation  : %15d  ", " Carnivore    : %15d  ", " Herbivore   : %15d  ",
                         " Plant           : %15d  "};
  for (const char* line : lines) {
    PatBlt(dc, 0, 0, width, height, BLACKNESS);
    // INT_MIN fills 11 of the 15 field columns with glyphs, the most any int can.
    draw(0, 0, line, -2147483647 - 1);
    Box box = changed(0);
    EXPECT_GT(box.width(), 120) << line;
    EXPECT_LE(box.right, 179) << line << ": inside the 180-pixel box";
    EXPECT_LE(box.bottom, 14) << line << ": inside the 15-pixel line spacing";
    EXPECT_GE(box.height(), 8) << line;
  }
}

TEST_F(Text, OpaqueModeFillsTheBackgroundBehindTheGlyphs) {
  SetTextColor(dc, 0x0000FF);  // the context starts opaque with a white background
  draw(30, 20, "%d", 888888);
  Box box = changed(0);
  // In opaque mode, the changed box's top-left pixel is the white background, not black, showing
  // that the background is filled behind the glyphs.
  EXPECT_EQ(pixelAt(dc, box.left, box.top), 0xFFFFFFu);
  int shadesOfRed = 0;
  for (int y = box.top; y <= box.bottom; ++y)
    for (int x = box.left; x <= box.right; ++x) {
      COLORREF pixel = pixelAt(dc, x, y);
      // Red is the low byte, and blending 0x0000FF text over white keeps that byte at 0xFF
      // everywhere in the box.
      ASSERT_EQ(pixel & 0xFF, 0xFFu) << "red over white only, at " << x << "," << y;
      shadesOfRed += pixel != 0xFFFFFF;
    }
  EXPECT_GT(shadesOfRed, 20);
  EXPECT_GT(count(0xFFFFFF), 20);
  // SetBkMode returns the previous mode, confirming that the context started opaque.
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
}

TEST_F(Text, TextBeyondTheSurfaceIsClipped) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  draw(width - 30, height - 6, " Generation  : %15d  ", 123);
  draw(-20, -5, " Generation  : %15d  ", 123);
  // Text at 5000,5000 lies wholly outside and changes nothing, yet TextOutA still reports success
  // through draw's check.
  draw(5000, 5000, " Generation  : %15d  ", 123);
  Box box = changed(0);
  EXPECT_GE(box.right, width - 30);
  EXPECT_LE(box.left, 5);
  // An empty string of length 0 also succeeds.
  EXPECT_EQ(TextOutA(dc, 0, 0, "", 0), TRUE);
}

}  // namespace
