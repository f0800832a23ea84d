// The layer's test program: a window set up as the program sets up its own, a repaint from a
// back buffer, and a drawing thread in place of the simulation thread. It draws a block and
// a pixel in each kind's colour and a panel line, and reports on stderr (never stdout):
//   "pixel <x> <y> <colour>" for each pixel it drew, as read back from the client surface,
//   "drawn" once the drawing thread has drawn everything, "paint <n>" for every WM_PAINT,
//   "destroy" for WM_DESTROY and "quit <wParam>" when the loop has ended and the thread is
//   joined. It ends with code 0 when its window is closed.
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "display/drawing.h"
#include "display/main_window.h"
#include "platform/display_lock.h"
#include "platform/win32.h"
#include "platform/win32_testing.h"

namespace {

struct Mark {
  int x, y;
  COLORREF colour;
};
// Block corners (30 × 30 each) and single pixels at the world's corners.
constexpr Mark blocks[] = {{100, 100, 0x00FF00}, {200, 100, 0xFF0000}, {300, 100, 0x0000FF}};
constexpr Mark pixels[] = {{0, 0, 0x00FF00}, {899, 599, 0xFF0000}};
constexpr int blockSize = 30;

int paints = 0;
std::atomic<bool> stopping{false};

void report(const char* line) {
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
}

void drawPanel(HDC dc, const RECT& client) {
  int left = client.right - 180, top = client.bottom - 70;
  PatBlt(dc, left, top, 180, 90, BLACKNESS);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, 0xFFFFFF);
  char line[40];
  int length = wsprintfA(line, " Generation  : %15d  ", paints);
  TextOutA(dc, left, top, line, length);
}

void drawMarks(HDC dc) {
  for (const Mark& block : blocks)
    for (int y = 0; y < blockSize; ++y)
      for (int x = 0; x < blockSize; ++x) SetPixel(dc, block.x + x, block.y + y, block.colour);
  for (const Mark& pixel : pixels) SetPixel(dc, pixel.x, pixel.y, pixel.colour);
}

// In place of the simulation thread: draws on the window and the back buffer under the
// display lock, and asks for the window to be shown, as the statistics update does.
DWORD drawingThread(void*) {
  HDC dc = GetDC(mainWindow);
  for (bool first = true; !stopping; first = false) {
    {
      std::lock_guard lock(platform::displayLock());
      RECT client;
      GetClientRect(mainWindow, &client);
      drawMarks(dc);
      drawPanel(dc, client);
      SelectObject(bufferDC, bufferBitmap);
      drawMarks(bufferDC);
      drawPanel(bufferDC, client);
      ShowWindow(mainWindow, SW_SHOW);
      if (first) {
        char line[64];
        for (const Mark& mark : blocks) {
          std::snprintf(line, sizeof line, "pixel %d %d %06x", mark.x + 5, mark.y + 5,
                        platform::testing::clientPixelAt(mainWindow, mark.x + 5, mark.y + 5));
          report(line);
        }
        for (const Mark& mark : pixels) {
          std::snprintf(line, sizeof line, "pixel %d %d %06x", mark.x, mark.y,
                        platform::testing::clientPixelAt(mainWindow, mark.x, mark.y));
          report(line);
        }
        report("drawn");
      }
    }

    for (int i = 0; i < 20 && !stopping; ++i) {
      struct timespec pause {
        0, 1000000
      };
      nanosleep(&pause, nullptr);
    }
  }
  ReleaseDC(mainWindow, dc);
  return 0;
}

LRESULT windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: createBackBuffer(window); return 0;
    case WM_PAINT: {
      std::lock_guard lock(platform::displayLock());
      PAINTSTRUCT paint;
      windowDC = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      restoreFromBackBuffer(windowDC, client);
      ++paints;
      drawPanel(windowDC, client);
      ShowWindow(window, SW_SHOW);
      EndPaint(window, &paint);
      char line[32];
      std::snprintf(line, sizeof line, "paint %d", paints);
      report(line);
      return 0;
    }
    case WM_DESTROY:
      report("destroy");
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main() {
  registerMainWindowClass(nullptr, windowProcedure);
  createMainWindow(nullptr);
  ShowWindow(mainWindow, SW_SHOWDEFAULT);
  UpdateWindow(mainWindow);
  HANDLE thread = CreateThread(nullptr, 0, drawingThread, nullptr, 0, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  stopping = true;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  char line[32];
  std::snprintf(line, sizeof line, "quit %d", static_cast<int>(message.wParam));
  report(line);
  return static_cast<int>(message.wParam);
}
