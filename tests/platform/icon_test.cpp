/*
 * Checks the resources the platform layer provides. LoadIconA with id 101 returns the same
 * non-null handle each time for a 32×32 picture with 4 to 16 distinct colours, including 0x00FF00,
 * 0xFF0000 and 0x0000FF. IDC_ARROW loads, while icon 102 and cursor 32513 give nullptr.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/win32.h"
#include "platform/win32_testing.h"

namespace {

TEST(Resources, Icon101IsA32By32PictureOfAtMostSixteenColours) {
  HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(101));
  ASSERT_NE(icon, nullptr);
  // A second load must return the identical handle, not a new one.
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(101)), icon);
  auto size = platform::testing::iconSize(icon);
  ASSERT_EQ(size.width, 32);
  ASSERT_EQ(size.height, 32);
  std::set<COLORREF> colours;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) colours.insert(platform::testing::iconPixelAt(icon, x, y));
  EXPECT_LE(colours.size(), 16u);
  EXPECT_GE(colours.size(), 4u) << "a picture, not a blank";
  EXPECT_TRUE(colours.count(0x00FF00) && colours.count(0xFF0000) && colours.count(0x0000FF))
      << "the three kinds' colours";
}

TEST(Resources, OnlyIcon101AndTheArrowExist) {
  EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(102)), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)), nullptr);
}

}  // namespace
