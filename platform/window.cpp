// USER on the layer's own windows: classes, creation, showing and painting, the message loop
// and the window's own device context. Everything works on memory surfaces; where a real
// display is there, the presenter (window_sdl.cpp) mirrors each window on screen.
#include "platform/window.h"

#include <deque>
#include <map>
#include <memory>
#include <new>

#include "platform/message_queue.h"

namespace {

bool displayOpen() { return platform::presenter != nullptr && platform::presenter->displayOpen(); }

struct WindowClass {
  WNDCLASSA fields;
  std::string name;
};

// Classes and windows are made and dropped on the interface thread only; other threads use
// the handles they were given, which stay valid until a test's reset.
std::map<std::string, WindowClass>& classes() {
  static auto* instance = new std::map<std::string, WindowClass>;
  return *instance;
}

std::deque<std::unique_ptr<PlatformWindow>>& windows() {
  static auto* instance = new std::deque<std::unique_ptr<PlatformWindow>>;
  return *instance;
}

void chooseDisplayOnce() {
  static bool chosen = false;
  if (chosen) return;
  chosen = true;
  // With a real display SDL's own handlers turn the signals into its quit event.
  if (platform::presenter == nullptr || !platform::presenter->openDisplay())
    platform::messages::catchTerminationSignals();
}

void destroyWindow(HWND window) {
  if (window->destroyed.exchange(true)) return;
  window->visible = false;
  if (window->real != nullptr) platform::presenter->destroyWindow(window);
  window->procedure(window, WM_DESTROY, 0, 0);
}

HWND duePaint() {
  for (auto& window : windows())
    if (window->visible && window->invalid && !window->destroyed) return window.get();
  return nullptr;
}

}  // namespace

namespace platform {

const Presenter* presenter = nullptr;

void invalidateWindow(HWND window) {
  window->invalid = true;
  messages::wake();
}

void requestWindowClose(HWND window) {
  if (window->destroyed || window->closeRequested.exchange(true)) return;
  messages::post(MSG{window, WM_CLOSE, 0, 0, 0, {}});
}

void requestCloseOfAllWindows() {
  for (auto& window : windows()) requestWindowClose(window.get());
}

void resetWindows() {
  for (auto& window : windows())
    if (window->real != nullptr && !window->destroyed) presenter->destroyWindow(window.get());
  windows().clear();
  classes().clear();
  messages::clear();
}

}  // namespace platform

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) return 0;
  std::string name = windowClass->lpszClassName;
  auto [entry, added] = classes().try_emplace(name, WindowClass{*windowClass, name});
  if (!added) return 0;
  entry->second.fields.lpszClassName = entry->second.name.c_str();
  return static_cast<ATOM>(classes().size());
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height, HWND,
                     HMENU, HINSTANCE, void*) {
  if (className == nullptr) return nullptr;
  auto found = classes().find(className);
  if (found == classes().end()) return nullptr;
  chooseDisplayOnce();
  const WNDCLASSA& windowClass = found->second.fields;
  int clientHeight = height - ((style & WS_CAPTION) == WS_CAPTION ? platform::captionHeight : 0);
  COLORREF background = windowClass.hbrBackground != nullptr ? windowClass.hbrBackground->colour : 0;
  // A window whose memory cannot be had, or that cannot be shown where a display is there, is
  // no window: the caller reports it.
  std::unique_ptr<PlatformWindow> made;
  try {
    made = std::make_unique<PlatformWindow>(std::max(width, 0), std::max(clientHeight, 0), background);
    made->caption = windowName != nullptr ? windowName : "";
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  HWND window = made.get();
  window->procedure = windowClass.lpfnWndProc;
  window->outer = RECT{x, y, x + width, y + height};
  window->icon = windowClass.hIcon;
  window->interfaceThread = std::this_thread::get_id();
  if (displayOpen() && !platform::presenter->createWindow(window)) return nullptr;
  try {
    windows().push_back(std::move(made));
  } catch (const std::bad_alloc&) {
    if (window->real != nullptr) platform::presenter->destroyWindow(window);
    return nullptr;
  }
  if (window->procedure(window, WM_CREATE, 0, 0) == -1) {
    destroyWindow(window);
    return nullptr;
  }
  return window;
}

BOOL ShowWindow(HWND window, int showCommand) {
  if (window == nullptr || window->destroyed) return FALSE;
  bool show = showCommand != SW_HIDE;
  // Already in that state: nothing changes, no invalidation (the statistics update asks on
  // every update).
  if (window->visible.load() == show || window->visible.exchange(show) == show) return show;
  if (show) window->invalid = true;
  if (std::this_thread::get_id() == window->interfaceThread) {
    if (window->real != nullptr) platform::presenter->syncVisibility(window);
  } else {
    platform::messages::wake();  // the interface thread syncs and paints
  }
  return !show;
}

BOOL UpdateWindow(HWND window) {
  if (window == nullptr || window->destroyed) return FALSE;
  if (window->visible && window->invalid) window->procedure(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetMessageA(MSG* message, HWND, UINT, UINT) {
  for (;;) {
    if (platform::messages::takeTerminationSignal()) platform::requestCloseOfAllWindows();
    if (platform::messages::take(*message)) return message->message == WM_QUIT ? FALSE : TRUE;
    if (HWND window = duePaint()) {
      *message = MSG{window, WM_PAINT, 0, 0, 0, {}};
      return TRUE;
    }
    if (displayOpen())
      platform::presenter->pumpAndPresent();
    else
      platform::messages::wait();
  }
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* message) {
  HWND window = message != nullptr ? message->hwnd : nullptr;
  if (window == nullptr || window->destroyed) return 0;
  LRESULT result = window->procedure(window, message->message, message->wParam, message->lParam);
  if (message->message == WM_CLOSE) window->closeRequested = false;  // a window that stayed open may be asked again
  return result;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM) {
  if (window == nullptr) return 0;
  if (message == WM_CLOSE) {
    destroyWindow(window);
  } else if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
  }
  return 0;
}

void PostQuitMessage(int exitCode) {
  platform::messages::post(MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0, 0, {}});
}

HDC GetDC(HWND window) { return window != nullptr ? &window->dc : nullptr; }

int ReleaseDC(HWND window, HDC dc) { return window != nullptr && dc == &window->dc ? 1 : 0; }

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (window == nullptr || paint == nullptr) return nullptr;
  window->invalid = false;
  *paint = PAINTSTRUCT{&window->dc, FALSE, window->client};
  return &window->dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT*) { return window != nullptr ? TRUE : FALSE; }

BOOL GetClientRect(HWND window, RECT* rect) {
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = window->client;
  return TRUE;
}
