// The real display through SDL2. All of it runs on the interface thread (see window_sdl.h).
//
// Presenting: the window's client surface stays the layer's memory surface, drawn by both
// threads under the program's serialisation lock. Once a frame the interface thread takes
// that lock, copies the surface into a streaming texture's buffer in one pass, lets the lock
// go, and only then uploads and presents; no pixel ever costs a system call or a lock.
//
// Paints: showing a window invalidates it and UpdateWindow paints it at once, so the first
// expose SDL reports after the window appears on screen is that same invalidation and is
// dropped. Every later expose (uncovered, restored from minimised) invalidates the window.
#include "platform/window_sdl.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/display_lock.h"
#include "platform/icon.h"
#include "platform/window.h"

namespace platform::sdl {

struct RealWindow {
  HWND owner = nullptr;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  bool shown = false;
  bool minimised = false;
  bool exposeIsShowing = false;  // the next expose is the one of our own show
};

namespace {

constexpr Uint32 frameMilliseconds = 16;

struct Display {
  bool open = false;
  Uint32 lastFrame = 0;
  SDL_Cursor* arrow = nullptr;
  std::deque<RealWindow> windows;  // dropped ones keep their slot: owners may point at them
};

Display& display() {
  static auto* instance = new Display;
  return *instance;
}

bool present(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// The real drivers worth asking for. Each is tried only where it can connect, since a failed
// wayland attempt prints a complaint of libwayland's.
std::string realDrivers() {
  std::string drivers;
  if (present("DISPLAY")) drivers = "x11";
  if (present("WAYLAND_DISPLAY") || present("XDG_RUNTIME_DIR")) drivers += drivers.empty() ? "wayland" : ",wayland";
  return drivers;
}

bool realDriver(const char* name) {
  return name != nullptr && (std::strcmp(name, "x11") == 0 || std::strcmp(name, "wayland") == 0);
}

RealWindow* findWindow(Uint32 id) {
  for (RealWindow& real : display().windows)
    if (real.window != nullptr && SDL_GetWindowID(real.window) == id) return &real;
  return nullptr;
}

void setIcon(RealWindow& real, const PlatformIcon& icon) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, icon.width, icon.height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (picture == nullptr) return;
  for (int y = 0; y < icon.height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < icon.width; ++x)
      row[x] = iconPixel(icon, x, y) | 0xFF000000u;  // 0x00BBGGRR is ABGR8888 without alpha
  }
  SDL_SetWindowIcon(real.window, picture);
  SDL_FreeSurface(picture);
}

void present(RealWindow& real) {
  if (!real.shown || real.minimised || real.texture == nullptr) return;
  const Surface& surface = real.owner->surface;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(real.texture, nullptr, &pixels, &pitch) != 0) return;
  {
    std::lock_guard lock(displayLock());
    size_t rowBytes = static_cast<size_t>(surface.width) * sizeof(COLORREF);
    if (static_cast<size_t>(pitch) == rowBytes) {
      std::memcpy(pixels, surface.pixels.data(), rowBytes * surface.height);
    } else {
      for (int y = 0; y < surface.height; ++y)
        std::memcpy(static_cast<Uint8*>(pixels) + static_cast<size_t>(y) * pitch, surface.row(y), rowBytes);
    }
  }
  SDL_UnlockTexture(real.texture);
  SDL_RenderCopy(real.renderer, real.texture, nullptr, nullptr);
  SDL_RenderPresent(real.renderer);
}

void onWindowEvent(const SDL_WindowEvent& event) {
  RealWindow* real = findWindow(event.windowID);
  if (real == nullptr || real->owner->destroyed) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      if (real->exposeIsShowing)
        real->exposeIsShowing = false;
      else
        invalidateWindow(real->owner);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      real->minimised = true;
      real->exposeIsShowing = false;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: real->minimised = false; break;
    case SDL_WINDOWEVENT_CLOSE: requestWindowClose(real->owner); break;
    default: break;
  }
}

void onEvent(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT)
    onWindowEvent(event.window);
  else if (event.type == SDL_QUIT)  // SDL's SIGINT and SIGTERM handlers
    requestCloseOfAllWindows();
}

// The kinds' pure green, blue and red need a true-colour screen. On an indexed one (8 bits,
// whose format SDL reports as indexed or not at all) SDL would present a black window.
bool showsTrueColour() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return true;  // nothing known against it
  return !SDL_ISPIXELFORMAT_INDEXED(mode.format) && SDL_BITSPERPIXEL(mode.format) >= 15;
}

bool openRealDisplay() {
  // A user's SDL_VIDEODRIVER still wins over this hint. Closing the window is the program's
  // business: the close button must not also end SDL's event loop.
  std::string drivers = realDrivers();
  if (drivers.empty() && !present("SDL_VIDEODRIVER")) return false;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // One 905 x 690 frame at the display's rate is little work for the processor, and a GL
  // driver can fail or crash where memory is short: frames go through SDL's software path.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!realDriver(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (std::strcmp(driver, "x11") == 0) watchForDisplayLoss();
  return true;
}

}  // namespace

bool openDisplay() {
  Display& state = display();
  static bool asked = false;
  if (asked) return state.open;
  asked = true;
  if (!openRealDisplay()) {
    std::fputs("no display: running without a window\n", stderr);
    return false;
  }
  if (!showsTrueColour()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    std::fputs("the display cannot show the organisms' colours: running without a window\n", stderr);
    return false;
  }
  state.open = true;
  state.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  return true;
}

bool displayOpen() { return display().open; }

bool createWindow(HWND window) {
  Display& state = display();
  RealWindow real;
  real.owner = window;
  real.window = SDL_CreateWindow(window->caption.c_str(), window->outer.left, window->outer.top, window->client.right,
                                 window->client.bottom, SDL_WINDOW_HIDDEN);
  if (real.window == nullptr) return false;
  real.renderer = SDL_CreateRenderer(real.window, -1, SDL_RENDERER_SOFTWARE);
  if (real.renderer != nullptr)
    real.texture = SDL_CreateTexture(real.renderer, SDL_PIXELFORMAT_XBGR8888, SDL_TEXTUREACCESS_STREAMING,
                                     window->client.right, window->client.bottom);
  try {
    if (real.texture != nullptr) {
      window->real = &state.windows.emplace_back(real);
      if (window->icon != nullptr) setIcon(*window->real, *window->icon);
      if (state.arrow != nullptr) SDL_SetCursor(state.arrow);
      return true;
    }
  } catch (const std::bad_alloc&) {
  }
  if (real.texture != nullptr) SDL_DestroyTexture(real.texture);
  if (real.renderer != nullptr) SDL_DestroyRenderer(real.renderer);
  SDL_DestroyWindow(real.window);
  return false;
}

void syncVisibility(HWND window) {
  RealWindow* real = window->real;
  if (real == nullptr || real->window == nullptr || real->shown == window->visible) return;
  real->shown = window->visible;
  if (real->shown) {
    real->exposeIsShowing = true;
    SDL_ShowWindow(real->window);
  } else {
    SDL_HideWindow(real->window);
  }
}

void destroyWindow(HWND window) {
  RealWindow* real = window->real;
  if (real == nullptr || real->window == nullptr) return;
  if (real->texture != nullptr) SDL_DestroyTexture(real->texture);
  if (real->renderer != nullptr) SDL_DestroyRenderer(real->renderer);
  SDL_DestroyWindow(real->window);
  *real = RealWindow{};
  window->real = nullptr;
}

void pumpAndPresent() {
  Display& state = display();
  for (RealWindow& real : state.windows)
    if (real.owner != nullptr) syncVisibility(real.owner);
  Uint32 now = SDL_GetTicks();
  if (now - state.lastFrame >= frameMilliseconds) {
    state.lastFrame = now;
    for (RealWindow& real : state.windows)
      if (real.owner != nullptr) present(real);
  }
  Uint32 elapsed = SDL_GetTicks() - state.lastFrame;
  int timeout = static_cast<int>(frameMilliseconds - std::min(elapsed, frameMilliseconds));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, std::max(timeout, 1)) == 0) return;
  onEvent(event);
  while (SDL_PollEvent(&event)) onEvent(event);
}

}  // namespace platform::sdl

// Installs the presenter during static initialisation. Nothing in the memory core refers to
// this file, so the target asks the linker for this symbol: every program that links the SDL
// presenter takes it in, and its windows reach the screen.
extern const bool sdlPresenterInstalled;
const bool sdlPresenterInstalled = [] {
  static constexpr platform::Presenter sdlPresenter{platform::sdl::openDisplay,   platform::sdl::displayOpen,
                                                    platform::sdl::createWindow,  platform::sdl::syncVisibility,
                                                    platform::sdl::destroyWindow, platform::sdl::pumpAndPresent};
  platform::presenter = &sdlPresenter;
  return true;
}();
