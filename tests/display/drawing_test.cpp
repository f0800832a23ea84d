#include "display/drawing.h"
#include "habitat/organism.h"
#include "platform/random.h"
#include "platform/win32_testing.h"
#include "program_window.h"

#include <gtest/gtest.h>

#include <functional>

using platform::testing::pixelAt;

namespace {

struct DrawingTest : testing::Test {
  void SetUp() override {
    ensureProgramWindow();
    RECT all{0, 0, 905, 690};
    FillRect(windowDC, &all, GetStockObject(BLACK_BRUSH));
    SelectObject(bufferDC, bufferBitmap);
    PatBlt(bufferDC, 0, 0, 905, 605, BLACKNESS);
    platform::srand(8);
  }
  static void expectBoth(int x, int y, COLORREF colour) {
    EXPECT_EQ(pixelAt(windowDC, x, y), colour) << x << "," << y;
    EXPECT_EQ(pixelAt(bufferDC, x, y), colour) << x << "," << y;
  }
};

}  // namespace

TEST_F(DrawingTest, EachKindPaintsItsColourOnBothSurfacesAndAnOrganismOfNoKindNothing) {
  Plant plant(0, 0, 0, 1);
  Herbivore herbivore(899, 599, 0, 1);
  Carnivore carnivore(450, 300, 0, 1);
  Organism organism(5, 5, 0, 1);
  Animal animal(6, 6, 0, 1);
  struct Case {
    const Organism& organism;
    COLORREF colour;
  };
  const Case cases[] = {{plant, 0x00FF00}, {herbivore, 0xFF0000}, {carnivore, 0x0000FF}, {organism, 0}, {animal, 0}};
  for (const Case& c : cases) paintOrganism(windowDC, c.organism);
  for (const Case& c : cases) expectBoth(c.organism.x, c.organism.y, c.colour);
  expectBoth(1, 0, 0);
}

TEST_F(DrawingTest, PixelsRecordNoOwner) {
  Herbivore herbivore(10, 10, 0, 1);
  Plant plant(10, 10, 0, 1);
  paintOrganism(windowDC, herbivore);
  paintOrganism(windowDC, plant);
  expectBoth(10, 10, 0x00FF00);  // the later paint shows
  clearPixel(windowDC, plant.x, plant.y);
  expectBoth(10, 10, 0);  // black although the herbivore still stands there
}

TEST_F(DrawingTest, ClearingTheClientAreaLeavesTheBackBuffer) {
  Plant plant(100, 100, 0, 1);
  paintOrganism(windowDC, plant);
  clearClientArea();
  EXPECT_EQ(pixelAt(windowDC, 100, 100), 0u);
  EXPECT_EQ(pixelAt(bufferDC, 100, 100), 0x00FF00u);
}

// Through the window's context, as a single upkeep draws, and through a walk's painter, as
// upkeep's walk does: the same pixels either way.
TEST_F(DrawingTest, StepAndPaintRedrawsAtTheNewPlace) {
  for (bool walk : {false, true}) {
    SCOPED_TRACE(walk ? "a walk's painter" : "the window's context");
    const WalkPainter painter(windowDC);
    const auto step = [&](Organism& o) { walk ? stepAndPaint(painter, o) : stepAndPaint(windowDC, o); };
    Plant plant(20, 20, 0, 1);
    paintOrganism(windowDC, plant);
    step(plant);
    expectBoth(20, 20, 0x00FF00);
    clearPixel(windowDC, 20, 20);  // an animal passing by leaves the plant's pixel black
    step(plant);
    expectBoth(20, 20, 0x00FF00);

    Carnivore carnivore(200, 200, 0, 1);
    paintOrganism(windowDC, carnivore);
    step(carnivore);
    ASSERT_TRUE(carnivore.x != 200 || carnivore.y != 200);
    expectBoth(200, 200, 0);
    expectBoth(carnivore.x, carnivore.y, 0x0000FF);
    clearPixel(windowDC, carnivore.x, carnivore.y);
  }
}

// A painter draws on the back buffer even when another bitmap was selected into its context,
// and leaves the back buffer selected, as a paint through the context does; a place outside
// the surfaces is left alone.
TEST_F(DrawingTest, AWalksPainterSelectsTheBackBufferAndKeepsToTheSurfaces) {
  HBITMAP other = CreateCompatibleBitmap(windowDC, 4, 4);
  ASSERT_NE(other, nullptr);
  SelectObject(bufferDC, other);
  const WalkPainter painter(windowDC);
  painter.paintPlant(30, 40);
  painter.paintPlant(-1, 40);
  painter.paintPlant(30, 100000);
  painter.askForPixel(-1, 100000);
  expectBoth(30, 40, 0x00FF00);
  EXPECT_EQ(SelectObject(bufferDC, bufferBitmap), bufferBitmap);
}

// A painter leaves out a plant's paint where it painted that plant before; whatever draws over
// the pixel since, on either surface and by any way, makes it paint again.
TEST_F(DrawingTest, AWalksPainterPaintsAPlantAgainWhereAnythingDrewOverIt) {
  constexpr int x = 40;
  constexpr int y = 50;
  HDC other = CreateCompatibleDC(windowDC);
  HBITMAP black = CreateCompatibleBitmap(windowDC, 8, 8);
  SelectObject(other, black);
  struct Case {
    const char* what;
    std::function<void()> drawOver;
  };
  const Case cases[] = {
      {"clearPixel", [] { clearPixel(windowDC, x, y); }},
      {"a herbivore's paint", [] { paintOrganism(windowDC, Herbivore(x, y, 0, 1)); }},
      {"a painter's clear", [] { WalkPainter(windowDC).clearPixel(x, y); }},
      {"a painter's carnivore", [] { WalkPainter(windowDC).paintAnimal(Carnivore(x, y, 0, 1)); }},
      {"the window cleared", [] { clearClientArea(); }},
      {"a fill on the window", [] {
         RECT r{x, y, x + 1, y + 1};
         FillRect(windowDC, &r, GetStockObject(BLACK_BRUSH));
       }},
      {"a fill on the back buffer", [] { PatBlt(bufferDC, x - 3, y - 3, 7, 7, BLACKNESS); }},
      {"SetPixel on the window", [] { SetPixel(windowDC, x, y, 0x123456); }},
      {"a copy onto the window", [&] { BitBlt(windowDC, x - 2, y - 2, 8, 8, other, 0, 0, SRCCOPY); }},
      {"text on the back buffer", [] {
         SetTextColor(bufferDC, 0xFFFFFF);
         TextOutA(bufferDC, x - 4, y - 6, "WWW", 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WalkPainter(windowDC).paintPlant(x, y);
    c.drawOver();
    ASSERT_TRUE(pixelAt(windowDC, x, y) != 0x00FF00 || pixelAt(bufferDC, x, y) != 0x00FF00) << "nothing drew over";
    WalkPainter(windowDC).paintPlant(x, y);
    expectBoth(x, y, 0x00FF00);
  }
}

// What a painter learnt on other surfaces says nothing of the window's.
TEST_F(DrawingTest, AWalksPainterPaintsWhatAnotherSurfacesPainterPainted) {
  HDC other = CreateCompatibleDC(windowDC);
  SelectObject(other, CreateCompatibleBitmap(windowDC, 100, 100));
  WalkPainter(other).paintPlant(7, 8);
  EXPECT_EQ(pixelAt(other, 7, 8), 0x00FF00u);
  EXPECT_EQ(pixelAt(windowDC, 7, 8), 0u);
  WalkPainter(windowDC).paintPlant(7, 8);
  expectBoth(7, 8, 0x00FF00);
}
