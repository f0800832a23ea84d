#include "display/statistics.h"

#include "display/drawing.h"
#include "habitat/generation.h"
#include "habitat/population.h"
#include "records/statistics_log.h"

#include <cstdio>

namespace {

struct PanelLine {
  int32_t offset;
  const char* format;
  COLORREF colour;
};

int32_t panelValue(int line) {
  switch (line) {
    case 0: return generation.load();
    case 1: return living.carnivoreCount;
    case 2: return living.herbivoreCount;
    default: return living.plantCount;
  }
}

constexpr PanelLine panelLines[4] = {
    {0, " Generation  : %15d  ", 0xFFFFFF},
    {15, " Carnivore    : %15d  ", carnivoreColour},
    {30, " Herbivore   : %15d  ", herbivoreColour},
    {45, " Plant           : %15d  ", plantColour},
};

// The black box and its four lines, each formatted from the values current at that moment.
void drawPanel(HDC dc, int32_t left, int32_t top) {
  char text[40];
  PatBlt(dc, left, top, panelWidth, panelHeight, BLACKNESS);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < 4; ++i) {
    const int length = wsprintfA(text, panelLines[i].format, panelValue(i));
    SetTextColor(dc, panelLines[i].colour);
    TextOutA(dc, left, top + panelLines[i].offset, text, length);
  }
}

void writeConsoleLine() {
  std::printf("gen %d  ", generation.load());
  std::printf("carn %d  ", living.carnivoreCount);
  std::printf("%d  ", living.carnivoreMaxAge);
  std::printf("%d  ", living.carnivoreMeanAge);
  std::printf("herb %d  ", living.herbivoreCount);
  std::printf("%d  ", living.herbivoreMaxAge);
  std::printf("%d  ", living.herbivoreMeanAge);
  std::printf("plant %d ", living.plantCount);
  std::printf("%d ", living.plantMaxAge);
  std::printf("%d\n", living.plantMeanAge);
  std::fflush(stdout);  // a watcher through a pipe sees each line as it comes
}

}  // namespace

void showStatistics() {
  HDC dc = GetDC(mainWindow);
  RECT client;
  GetClientRect(mainWindow, &client);
  const int32_t left = client.right - panelRightOffset;
  const int32_t top = client.bottom - panelBottomOffset;
  drawPanel(dc, left, top);
  SelectObject(bufferDC, bufferBitmap);
  drawPanel(bufferDC, left, top);
  writeConsoleLine();
  ShowWindow(mainWindow, SW_SHOW);
  ReleaseDC(mainWindow, dc);
  appendLogLine();
  generation.fetch_add(1);
}
