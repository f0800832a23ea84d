/*
 * Runs the program's start-up and its one window. The window procedure makes the back buffer and
 * the grid at WM_CREATE. At WM_PAINT it redraws from the back buffer and shows the statistics
 * under the display lock. WinMain registers the class, creates the window, seeds the generator and
 * the world, shows the window and starts the simulation thread. It then runs the message loop
 * until WM_QUIT and joins the thread.
 */
#include "display/window.h"

#include "display/drawing.h"
#include "display/main_window.h"
#include "display/simulation.h"
#include "display/statistics.h"
#include "display/window_testing.h"
#include "habitat/nutrient_grid.h"
#include "habitat/seeding.h"
#include "platform/display_lock.h"
#include "platform/random.h"

#include <cstdio>
#include <mutex>

void (*display::testing::afterSeeding)() = nullptr;

namespace {

constexpr char memoryMessage[] = "error, not enough memory available\n";

void onCreate(HWND window) {
  createBackBuffer(window);
  // A missing grid is only reported here; WinMain then finds nutrients null and returns 1 without
  // printing again.
  if (!allocateNutrients()) std::fputs(memoryMessage, stdout);
}

void onPaint(HWND window) {
  std::lock_guard hold(platform::displayLock());
  PAINTSTRUCT paint;
  windowDC = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  restoreFromBackBuffer(windowDC, client);
  // Each repaint queues its own pair of lines and advances generation; this thread leaves writing
  // them to the simulation thread.
  showStatistics();
  EndPaint(window, &paint);
}

int failStart(const char* message) {
  std::fputs(message, stdout);
  std::fflush(stdout);
  return 1;
}

}  // namespace

LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: onCreate(window); return 0;
    case WM_PAINT: onPaint(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR, int showCommand) {
  // Registration is attempted only when previousInstance is null, and main always passes null.
  if (previousInstance == nullptr && !registerMainWindowClass(instance, windowProc))
    return failStart("error, the window class could not be registered\n");
  if (createMainWindow(instance) == nullptr) return failStart("error, the window could not be created\n");
  // The grid's message was printed at creation; nothing can run without the grid.
  if (nutrients == nullptr) return 1;

  platform::srand(static_cast<uint32_t>(_time64(nullptr)));
  switch (seedWorld()) {
    case SeedResult::seeded: break;
    case SeedResult::noGrid: return 1;
    case SeedResult::noMemory: return failStart(memoryMessage);
  }
  if (display::testing::afterSeeding != nullptr) display::testing::afterSeeding();

  ShowWindow(mainWindow, showCommand);
  UpdateWindow(mainWindow);
  HANDLE thread = CreateThread(nullptr, 0, simulationThread, nullptr, 0, nullptr);
  if (thread == nullptr) {
    // With no simulation thread to write them, the lines queued by the first repaint are written
    // here, before the error message.
    writeStatisticsLines();  // the first repaint's, which that thread would have written
    return failStart("error, the simulation thread could not be started\n");
  }

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) != 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  // The window is gone: let the simulation thread finish its phase, and join it before any
  // static object (the log, the populations) is destroyed.
  requestSimulationStop();
  // The loop ended at WM_QUIT, which WM_DESTROY posts; the wait returns once the thread sees the
  // stop at a phase boundary.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  std::fflush(stdout);
  // WM_QUIT's wParam carries the 0 passed to PostQuitMessage.
  return static_cast<int>(message.wParam);
}
