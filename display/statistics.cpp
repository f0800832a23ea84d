#include "display/statistics.h"

#include "display/drawing.h"
#include "habitat/generation.h"
#include "habitat/population.h"
#include "records/statistics_log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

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

// The ten writes of the console line, as one text.
std::string consoleLine() {
  char text[160];
  std::snprintf(text, sizeof text, "gen %d  carn %d  %d  %d  herb %d  %d  %d  plant %d %d %d\n", generation.load(),
                living.carnivoreCount, living.carnivoreMaxAge, living.carnivoreMeanAge, living.herbivoreCount,
                living.herbivoreMaxAge, living.herbivoreMeanAge, living.plantCount, living.plantMaxAge,
                living.plantMeanAge);
  return text;
}

// One update's two lines, in the order they are written.
struct UpdateLines {
  std::string console;
  std::string log;
};

// Updates queue their lines here under the display lock, so the queue's order is theirs.
// `queueMutex` is a leaf, held only to push or pop; `writerMutex` keeps one writer at a time,
// so the lines leave in the queue's order.
struct PendingLines {
  std::mutex queueMutex;
  std::deque<UpdateLines> lines;
  std::mutex writerMutex;
};

PendingLines& pending() {
  static auto* instance = new PendingLines;  // never destroyed: ExitProcess may come mid-write
  return *instance;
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
  std::string console = consoleLine();
  ShowWindow(mainWindow, SW_SHOW);
  ReleaseDC(mainWindow, dc);
  {
    std::lock_guard hold(pending().queueMutex);
    pending().lines.push_back({std::move(console), formatLogLine()});
  }
  generation.fetch_add(1);
}

bool statisticsLinesQueued() {
  PendingLines& all = pending();
  std::lock_guard hold(all.queueMutex);
  return !all.lines.empty();
}

void writeStatisticsLines() {
  PendingLines& all = pending();
  std::lock_guard writing(all.writerMutex);
  for (;;) {
    UpdateLines next;
    {
      std::lock_guard hold(all.queueMutex);
      if (all.lines.empty()) return;
      next = std::move(all.lines.front());
      all.lines.pop_front();
    }
    std::fputs(next.console.c_str(), stdout);
    std::fflush(stdout);  // a watcher through a pipe sees each line as it comes
    logFile.append(next.log);
  }
}
