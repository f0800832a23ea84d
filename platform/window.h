#pragma once
// What an HWND points at, inside the layer, and what the real display (window_sdl.cpp) calls
// back into.
//
// A window is made and destroyed on the interface thread, the thread that created it; the
// simulation thread only reads its fixed client rectangle, draws through its own context and
// asks for it to be shown, so the flags that both threads touch are atomic. A destroyed
// window's surface and context stay allocated: the other thread may still draw on them until
// it has been stopped.
#include <atomic>
#include <string>
#include <thread>

#include "platform/gdi_objects.h"
#include "platform/win32.h"

namespace platform::sdl {
struct RealWindow;
}

struct PlatformWindow {
  PlatformWindow(int clientWidth, int clientHeight, COLORREF background)
      : client{0, 0, clientWidth, clientHeight}, surface(clientWidth, clientHeight, background) {
    dc.target = &surface;
  }

  std::string caption;
  WNDPROC procedure = nullptr;
  RECT outer{};  // frame and caption included, in screen coordinates
  RECT client;   // left and top 0; never changes after creation
  platform::Surface surface;
  PlatformDC dc;  // the window's own context (CS_OWNDC): every GetDC and BeginPaint yields it
  HICON icon = nullptr;
  std::thread::id interfaceThread;

  std::atomic<bool> visible{false};
  std::atomic<bool> invalid{false};  // a WM_PAINT is due once the window is visible
  std::atomic<bool> destroyed{false};
  std::atomic<bool> closeRequested{false};    // one WM_CLOSE queued at a time
  platform::sdl::RealWindow* real = nullptr;  // set only when a real display is there
};

namespace platform {

inline constexpr int captionHeight = 25;  // the outer height less the client height

// The real display's side of the windows. window_sdl.cpp installs one when a program links the
// SDL presenter; without it every window lives in memory only, as the headless engine and its
// tests want. Calls happen on the interface thread, as window_sdl.h says.
struct Presenter {
  bool (*openDisplay)();
  bool (*displayOpen)();
  bool (*createWindow)(HWND window);  // false: the window cannot be shown
  void (*syncVisibility)(HWND window);
  void (*destroyWindow)(HWND window);
  void (*pumpAndPresent)();
};
// Set during static initialisation, before any window is made; null for memory only.
extern const Presenter* presenter;

// Marks the whole client area invalid, so that GetMessageA returns a WM_PAINT (an expose).
void invalidateWindow(HWND window);
// Posts one WM_CLOSE for the window unless a close request is already under way; for a
// window of the interface thread, from that thread.
void requestWindowClose(HWND window);
// Close requests for every live window (a termination signal or SDL's quit event).
void requestCloseOfAllWindows();

// Frees every window and class (a test's reset). Interface thread, no other thread drawing.
void resetWindows();

}  // namespace platform
