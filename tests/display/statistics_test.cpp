/*
 * Tests of the statistics output for given counts and ages. A fixture gives each test the
 * program's window, a fresh working directory for the data.txt log, a saved copy of living and
 * generation 0, and restores all three afterwards. The tests check the console line and the log
 * line, that generation goes up by one, and the coloured panel lines in their black box at rows
 * 620 to 689. They also check that a repaint copies the back buffer onto the window.
 */
#include "display/statistics.h"
#include "display/drawing.h"
#include "habitat/generation.h"
#include "habitat/population.h"
#include "platform/win32_testing.h"
#include "program_window.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using platform::testing::pixelAt;

namespace {

// Runs each test in a directory of its own, so that the log lands there.
struct StatisticsTest : testing::Test {
  void SetUp() override {
    ensureProgramWindow();
    // The old directory is read before the chdir so that TearDown can return to it; a path longer
    // than the 4096-byte buffer makes getcwd fail and stops the test here.
    ASSERT_NE(getcwd(previousDir, sizeof previousDir), nullptr);
    dir = makeWorkDir("statistics");
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // living is a shared global, so this copy is put back in TearDown and one test's counts cannot
    // reach the next.
    saved = living;
    generation = 0;
  }
  void TearDown() override {
    living = saved;
    generation = 0;
    EXPECT_EQ(chdir(previousDir), 0);
  }
  // Looks for an exact colour anywhere in a 15-row band over columns 725 to 904; for top 635 that
  // is rows 635 to 649, one text line of the panel.
  static bool bandHas(HDC dc, int top, COLORREF colour) {
    for (int y = top; y < top + 15; ++y)
      for (int x = 725; x < 905; ++x)
        if (pixelAt(dc, x, y) == colour) return true;
    return false;
  }
  char previousDir[4096];
  std::string dir;
  Population saved;
};

}  // namespace

TEST_F(StatisticsTest, WritesTheConsoleLineAndTheLogLineThenAdvances) {
  generation = 57;
  living.carnivoreCount = 12;
  living.carnivoreMaxAge = 30;
  living.carnivoreMeanAge = 9;
  living.herbivoreCount = 880;
  living.herbivoreMaxAge = 41;
  living.herbivoreMeanAge = 13;
  living.plantCount = 610;
  living.plantMaxAge = 60;
  living.plantMeanAge = 22;
  testing::internal::CaptureStdout();
  showStatistics();
  writeStatisticsLines();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "gen 57  carn 12  30  9  herb 880  41  13  plant 610 60 22\n");
  EXPECT_EQ(generation.load(), 58);
  const std::string log = readFile(dir + "/data.txt");
  // The console labels each kind, while the log carries bare numbers with each kind's group ending
  // in three spaces; the log holds 9 more characters after these 38.
  EXPECT_EQ(log.substr(0, 38), "57  12 30 9   880 41 13   610 60 22   ");
  EXPECT_EQ(log.size(), 38u + 9u);
}

TEST_F(StatisticsTest, ZeroAndNegativeValuesKeepTheirForm) {
  living = Population{};
  living.plantCount = -5;
  testing::internal::CaptureStdout();
  showStatistics();
  writeStatisticsLines();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "gen 0  carn 0  0  0  herb 0  0  0  plant -5 0 0\n");
}

TEST_F(StatisticsTest, PanelLinesStandInTheirColoursOnABlackBox) {
  // Leftovers of an earlier panel must not show through.
  RECT stale{725, 620, 905, 690};
  FillRect(windowDC, &stale, GetStockObject(WHITE_BRUSH));
  living.carnivoreCount = 1000;
  living.herbivoreCount = 9000;
  living.plantCount = 6000;
  testing::internal::CaptureStdout();
  showStatistics();
  writeStatisticsLines();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(bandHas(windowDC, 620, 0xFFFFFF));
  EXPECT_TRUE(bandHas(windowDC, 635, 0x0000FF));
  EXPECT_TRUE(bandHas(windowDC, 650, 0xFF0000));
  EXPECT_TRUE(bandHas(windowDC, 665, 0x00FF00));
  EXPECT_EQ(pixelAt(windowDC, 726, 689), 0u);         // inside the box, under the text lines
  EXPECT_EQ(pixelAt(windowDC, 724, 650), 0xFFFFFFu);  // just left of the box
  // On the 605-row back buffer the box, at row 620, falls outside and draws nothing.
  EXPECT_EQ(platform::testing::surfaceSize(bufferDC).height, 605);
}

// The back buffer is blackened with one green pixel at (3, 4) and the window whitened, so pixels
// read after UpdateWindow show whether the paint copied the buffer rather than leaving or filling
// the window.
TEST_F(StatisticsTest, ARepaintRestoresTheBackBufferAndRunsAnUpdate) {
  SelectObject(bufferDC, bufferBitmap);
  PatBlt(bufferDC, 0, 0, 905, 605, BLACKNESS);
  SetPixel(bufferDC, 3, 4, 0x00FF00);
  RECT all{0, 0, 905, 690};
  FillRect(windowDC, &all, GetStockObject(WHITE_BRUSH));
  ShowWindow(mainWindow, SW_SHOW);
  platform::testing::invalidate(mainWindow);
  testing::internal::CaptureStdout();
  UpdateWindow(mainWindow);
  writeStatisticsLines();
  const std::string line = testing::internal::GetCapturedStdout();
  EXPECT_EQ(line.rfind("gen 0  ", 0), 0u);
  EXPECT_EQ(generation.load(), 1);
  EXPECT_EQ(pixelAt(windowDC, 3, 4), 0x00FF00u);
  EXPECT_EQ(pixelAt(windowDC, 3, 5), 0u);
  EXPECT_EQ(pixelAt(windowDC, 100, 650), 0u);  // below the buffer's rows: black
}
