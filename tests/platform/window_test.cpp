/*
 * Runs the platform layer's window emulation in memory against recordingProcedure, which logs each
 * message with its window and thread into received. SetUp clears the display variables, resets the
 * layer, registers the class and creates a 905×715 window; WM_CREATE arrives during creation.
 * Tests then drive ShowWindow, UpdateWindow, GetMessageA and DispatchMessageA, sometimes from
 * other threads. count and the sentinel helper confirm exactly how many WM_PAINT messages arrived
 * and that nothing else is pending.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/win32.h"
#include "platform/win32_testing.h"

namespace {

// Never dispatched; tests only check whether GetMessageA hands it back.
constexpr UINT sentinel = 0x0400;  // a message of the application's own range

struct Received {
  HWND window;
  UINT message;
  std::thread::id thread;
};

// Global because the window procedure is a plain function. SetUp clears it, and the close test
// clears it again before each request.
std::vector<Received> received;
HDC dcAtCreate = nullptr;

// The program's window procedure in small: it paints by BeginPaint and EndPaint, quits on
// WM_DESTROY and leaves the rest to DefWindowProcA.
LRESULT recordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back({window, message, std::this_thread::get_id()});
  switch (message) {
    case WM_CREATE:
      // Kept so a later test can compare it with GetDC and BeginPaint.
      dcAtCreate = GetDC(window);
      ReleaseDC(window, dcAtCreate);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
  }
}

class Window : public ::testing::Test {
protected:
  void SetUp() override {
    // These tests run in memory; the real display has its own tests.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    platform::testing::reset();
    received.clear();
    // CS_OWNDC gives the window one lasting context, which
    // OwnDcIsOneContextThatStaysUsableAfterRelease checks. Icon 101 and the arrow are the
    // resources the icon tests show to exist.
    WNDCLASSA windowClass{CS_OWNDC,
                          recordingProcedure,
                          0,
                          0,
                          nullptr,
                          LoadIconA(nullptr, MAKEINTRESOURCEA(101)),
                          LoadCursorA(nullptr, IDC_ARROW),
                          static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)),
                          nullptr,
                          "Terrivale"};
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    // The outer size is 905×715 and the client area comes out 905×690, so the frame takes 25 rows.
    window = CreateWindowExA(0, "Terrivale", "Terrivale", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 10, 905, 715,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { platform::testing::reset(); }

  int count(UINT message) const {
    int n = 0;
    for (const Received& r : received) n += r.message == message;
    return n;
  }

  // Runs the message loop as the program does; returns the quit message's parameter.
  static WPARAM runLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    // When GetMessageA returns false, message holds WM_QUIT, whose wParam is PostQuitMessage's
    // code.
    return message.wParam;
  }

  // The next message GetMessageA gives after a sentinel is posted: the sentinel itself when
  // no paint is due.
  static UINT nextMessageAfterPostingASentinel(HWND window) {
    platform::testing::postMessage(window, sentinel, 0, 0);
    MSG message;
    EXPECT_TRUE(GetMessageA(&message, nullptr, 0, 0));
    if (message.message != sentinel) {  // take the sentinel too, so no test sees it later
      MSG rest;
      GetMessageA(&rest, nullptr, 0, 0);
    }
    return message.message;
  }

  HWND window = nullptr;
};

TEST_F(Window, CreationDeliversWmCreateWithTheNewHandleBeforeReturning) {
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(received[0].window, window);
  RECT outer = platform::testing::outerRect(window);
  EXPECT_EQ(outer.left, 10);
  EXPECT_EQ(outer.top, 10);
  EXPECT_EQ(outer.right - outer.left, 905);
  EXPECT_EQ(outer.bottom - outer.top, 715);
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.top, 0);
  EXPECT_EQ(client.right, 905);
  EXPECT_EQ(client.bottom, 690);
  EXPECT_STREQ(platform::testing::caption(window), "Terrivale");
  // No real display, because SetUp removed DISPLAY and WAYLAND_DISPLAY.
  EXPECT_FALSE(platform::testing::realDisplay());
}

TEST_F(Window, OwnDcIsOneContextThatStaysUsableAfterRelease) {
  HDC dc = GetDC(window);
  EXPECT_EQ(dc, dcAtCreate);
  // ReleaseDC returns 1, yet the context stays the window's: BeginPaint and a later GetDC return
  // it again.
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  PAINTSTRUCT paint;
  EXPECT_EQ(BeginPaint(window, &paint), dc);
  EXPECT_EQ(paint.hdc, dc);
  EndPaint(window, &paint);
  EXPECT_EQ(GetDC(window), dc);
  SetPixel(dc, 899, 599, 0xFF0000);
  EXPECT_EQ(platform::testing::clientPixelAt(window, 899, 599), 0xFF0000u);
  // The context's surface is the 690-row client area, not the 715-row outer window.
  EXPECT_EQ(platform::testing::surfaceSize(dc).height, 690);
}

TEST_F(Window, ShowThenUpdatePaintsOnceOnTheCallingThreadAndLaterShowsChangeNothing) {
  // ShowWindow returns the previous visibility, false for a new window.
  EXPECT_FALSE(ShowWindow(window, SW_SHOWDEFAULT)) << "was hidden";
  EXPECT_TRUE(platform::testing::paintDue(window));
  EXPECT_EQ(count(WM_PAINT), 0) << "showing only invalidates";
  UpdateWindow(window);
  ASSERT_EQ(count(WM_PAINT), 1);
  EXPECT_EQ(received.back().thread, std::this_thread::get_id());
  EXPECT_FALSE(platform::testing::paintDue(window)) << "BeginPaint validates";

  EXPECT_TRUE(ShowWindow(window, SW_SHOW)) << "was shown";
  // A show from another thread on a visible window that has been painted must queue no paint; the
  // sentinel coming back first proves this.
  std::thread([this] { ShowWindow(window, SW_SHOW); }).join();  // as the simulation thread asks
  UpdateWindow(window);
  EXPECT_EQ(nextMessageAfterPostingASentinel(window), sentinel);
  EXPECT_EQ(count(WM_PAINT), 1);
}

TEST_F(Window, ShowingAHiddenWindowFromAnotherThreadWakesTheLoopWithOnePaint) {
  std::thread other([this] {
    // Gives GetMessageA time to block before the window is shown from this thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ShowWindow(window, SW_SHOW);
  });
  MSG message;
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  other.join();
  EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(message.hwnd, window);
  DispatchMessageA(&message);
  EXPECT_EQ(nextMessageAfterPostingASentinel(window), sentinel);
  EXPECT_EQ(count(WM_PAINT), 1);
}

TEST_F(Window, AnExposeOrAPostedPaintGivesOnePaintEach) {
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  // Marks the window as needing paint. With UpdateWindow's paint and the posted WM_PAINT, that
  // makes 3 paints, one per cause.
  platform::testing::invalidate(window);
  MSG message;
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&message);
  platform::testing::postMessage(window, WM_PAINT, 0, 0);
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&message);
  EXPECT_EQ(nextMessageAfterPostingASentinel(window), sentinel);
  EXPECT_EQ(count(WM_PAINT), 3);
}

TEST_F(Window, GetMessageBlocksUntilAMessageIsPosted) {
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    posted = true;
    platform::testing::postMessage(window, sentinel, 7, 8);
  });
  MSG message;
  ASSERT_TRUE(GetMessageA(&message, nullptr, 0, 0));
  // posted is set before postMessage, so true here means GetMessageA waited rather than returning
  // early.
  EXPECT_TRUE(posted) << "returned before anything was posted";
  poster.join();
  EXPECT_EQ(message.message, sentinel);
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_EQ(message.lParam, 8);
}

TEST_F(Window, QuitMessageEndsTheLoopWithItsParameter) {
  // GetMessageA then returns FALSE and fills in WM_QUIT with the code 3.
  PostQuitMessage(3);
  MSG message;
  EXPECT_FALSE(GetMessageA(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
}

// A close request from the seam, SIGTERM or SIGINT: WM_CLOSE goes to DefWindowProcA, which
// destroys the window; WM_DESTROY posts the quit message and the loop ends with 0.
TEST_F(Window, CloseRequestsEndInDestroyAndQuit) {
  const std::vector<std::pair<const char*, std::function<void()>>> requests = {
      {"seam", [this] { platform::testing::requestClose(window); }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
      {"SIGINT", [] { std::raise(SIGINT); }},
  };
  for (const auto& [name, request] : requests) {
    SCOPED_TRACE(name);
    // Later rounds need SetUp again, because the previous round reset the layer and cleared
    // window.
    if (window == nullptr) SetUp();
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    // Drops WM_CREATE and the paint, so only the close sequence is counted.
    received.clear();
    // The request comes from another thread. WM_DESTROY is still expected on this thread, showing
    // that the layer routes the request through the loop.
    std::thread asker(request);  // from another thread, as a supervisor's signal would come
    asker.join();
    EXPECT_EQ(runLoop(), 0u);
    // Exactly WM_CLOSE, then WM_DESTROY: DefWindowProcA destroys the window on WM_CLOSE, and
    // WM_DESTROY posts the quit.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(received[1].message, static_cast<UINT>(WM_DESTROY));
    EXPECT_EQ(received[1].window, window);
    EXPECT_EQ(received[1].thread, std::this_thread::get_id()) << "handled on the interface thread";
    EXPECT_FALSE(ShowWindow(window, SW_SHOW)) << "a destroyed window stays gone";
    // Starts the next round from a fresh layer and window.
    platform::testing::reset();
    window = nullptr;
  }
}

TEST_F(Window, ADestroyedWindowsContextCanStillBeDrawnOn) {
  platform::testing::requestClose(window);
  runLoop();
  // GetDC still returns a context after the window has been destroyed.
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 5, 5, 0x0000FF);  // the simulation thread may draw until it is stopped
  EXPECT_EQ(platform::testing::clientPixelAt(window, 5, 5), 0x0000FFu);
}

}  // namespace
