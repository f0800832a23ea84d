// The layer's test program on a real display (Xvfb, with openbox where a window manager is
// needed) and without one. The screenshot of the real window is kept in the build folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/x_server.h"

namespace {

using Milliseconds = std::chrono::milliseconds;

constexpr Milliseconds startTime{30000};  // generous: a loaded machine starts X slowly
constexpr Milliseconds settleTime{1000};  // more than the first expose needs to arrive

// What the probe draws (window_probe.cpp): a block's inner pixel and the corners, by colour
// as RGB on screen.
struct Expected {
  int x, y;
  const char* report;  // the probe's own read-back line
  uint32_t rgb;
};
const Expected marks[] = {
    {105, 105, "pixel 105 105 00ff00", 0x00FF00},  // plant green
    {205, 105, "pixel 205 105 ff0000", 0x0000FF},  // herbivore blue
    {305, 105, "pixel 305 105 0000ff", 0xFF0000},  // carnivore red
    {0, 0, "pixel 0 0 00ff00", 0x00FF00},         {899, 599, "pixel 899 599 ff0000", 0x0000FF},
};

// The probe's environment: on `display`, or on none when it is empty (the helper gives a child
// no display unless asked).
std::vector<EnvironmentChange> environmentFor(const std::string& display) {
  std::vector<EnvironmentChange> changes{{"XDG_RUNTIME_DIR", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Mesa's software GL leaks where no suppression can name it, and its llvmpipe threads
  // synchronise in ways ThreadSanitizer cannot see; SDL's software renderer keeps Mesa out
  // of sanitizer runs.
  changes.push_back({"SDL_FRAMEBUFFER_ACCELERATION", "0"});
  changes.push_back({"SDL_RENDER_DRIVER", "software"});
#endif
  if (!display.empty()) changes.push_back({"DISPLAY", display});
  return changes;
}

std::unique_ptr<ChildProcess> startProbe(const std::string& display) {
  auto probe = std::make_unique<ChildProcess>(std::vector<std::string>{WINDOW_PROBE}, makeWorkDir("window-probe"),
                                              environmentFor(display));
  EXPECT_TRUE(probe->waitForErrorLine("drawn", startTime));
  EXPECT_EQ(probe->countErrorLinesStartingWith("paint "), 1) << "show and UpdateWindow paint once";
  for (const Expected& mark : marks) EXPECT_TRUE(probe->waitForErrorLine(mark.report, Milliseconds(0))) << mark.report;
  return probe;
}

void expectOrderlyEnd(ChildProcess& probe) {
  EXPECT_TRUE(probe.waitForErrorLine("destroy", Milliseconds(10000)));
  const int code = probe.wait(Milliseconds(10000));
  EXPECT_EQ(code, 0);
  if (code != 0)
    for (const std::string& line : probe.errorLines()) std::fprintf(stderr, "probe: %s\n", line.c_str());
  EXPECT_EQ(probe.sanitizerReports(), "");
  EXPECT_TRUE(probe.waitForErrorLine("quit 0", Milliseconds(0))) << "the drawing thread was joined";
  EXPECT_EQ(probe.output(), "") << "the layer prints nothing on stdout";
}

struct WindowPlace {
  int x = -1, y = -1, width = 0, height = 0;
};

// The number after a label of xwininfo's report, if the label is there.
std::optional<int> numberAfter(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::atoi(text.c_str() + at + label.size());
}

// The window's client area as xwininfo finds it by its caption; waits for it to be mapped.
WindowPlace findWindow(const XServer& server) {
  auto deadline = std::chrono::steady_clock::now() + startTime;
  while (std::chrono::steady_clock::now() < deadline) {
    auto [code, text] = server.run("xwininfo -name Terrivale");
    auto x = numberAfter(text, "Absolute upper-left X:"), y = numberAfter(text, "Absolute upper-left Y:");
    auto width = numberAfter(text, "Width:"), height = numberAfter(text, "Height:");
    if (code == 0 && text.find("Map State: IsViewable") != std::string::npos && x && y && width && height)
      return {*x, *y, *width, *height};
    std::this_thread::sleep_for(Milliseconds(50));
  }
  return {};
}

struct Screenshot {
  static constexpr int width = 1280, height = 1024;
  std::string rgb;  // 3 bytes a pixel, row by row
  bool valid() const { return rgb.size() == static_cast<size_t>(width) * height * 3; }
  uint32_t at(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    auto byte = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(rgb[i + k])); };
    return byte(0) << 16 | byte(1) << 8 | byte(2);
  }
};

// Takes the whole screen into build/<name> and reads it back.
Screenshot takeScreenshot(const XServer& server, const std::string& name) {
  const char* build = std::getenv("TERRIVALE_BUILD");
  std::string path = std::string(build != nullptr ? build : ".") + "/" + name;
  server.run("xwd -root -silent | convert xwd:- png:" + path);
  return {runShell("convert " + path + " -depth 8 rgb:-").second};
}

bool marksShown(const Screenshot& shot, const WindowPlace& place) {
  for (const Expected& mark : marks)
    if (shot.at(place.x + mark.x, place.y + mark.y) != mark.rgb) return false;
  return true;
}

// The probe's window on Xvfb, with openbox for the tests that need a window manager: the server,
// the probe on it and the place of its window, which has the program's client size.
class WindowProbe : public testing::Test {
protected:
  void startOnXvfb(bool windowManager) {
    if (!XServer::installed(windowManager))
      GTEST_SKIP() << (windowManager ? "Xvfb, openbox and the X tools are not installed"
                                     : "Xvfb and the X tools are not installed");
    server = std::make_unique<XServer>(windowManager);
    ASSERT_TRUE(server->started()) << server->problem();
    probe = startProbe(server->display());
    place = findWindow(*server);
    EXPECT_EQ(place.width, 905);
    EXPECT_EQ(place.height, 690);
  }
  bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

  std::unique_ptr<XServer> server;  // outlives the probe that draws on it
  std::unique_ptr<ChildProcess> probe;
  WindowPlace place;
};

TEST_F(WindowProbe, WithoutADisplayDrawsInMemoryPaintsOnceAndEndsOnASignal) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    auto probe = startProbe("");
    std::this_thread::sleep_for(Milliseconds(300));
    EXPECT_EQ(probe->countErrorLinesStartingWith("paint "), 1) << "in memory no further paint becomes due";
    probe->signal(signal);
    expectOrderlyEnd(*probe);
  }
}

TEST_F(WindowProbe, OnXvfbShowsTheKindColoursAndThePanelLine) {
  startOnXvfb(false);
  if (!ready()) return;
  Screenshot shot;
  auto deadline = std::chrono::steady_clock::now() + startTime;
  do shot = takeScreenshot(*server, "platform-window.png");
  while (!(shot.valid() && marksShown(shot, place)) && std::chrono::steady_clock::now() < deadline);
  ASSERT_TRUE(shot.valid());
  for (const Expected& mark : marks) EXPECT_EQ(shot.at(place.x + mark.x, place.y + mark.y), mark.rgb) << mark.report;
  EXPECT_EQ(shot.at(place.x + 150, place.y + 300), 0u) << "the black field";
  EXPECT_EQ(shot.at(place.x + 904, place.y + 689), 0u) << "the repaint blackened the client area";
  EXPECT_EQ(shot.at(place.x + 905, place.y + 300), 0xFFFFFFu) << "the white screen beside the window";

  // The panel line: light pixels in the box at the lower right, about 160 × 13.
  int left = 10000, right = -1, top = 10000, bottom = -1;
  for (int y = place.y + place.height - 90; y < place.y + place.height; ++y)
    for (int x = place.x + place.width - 200; x < place.x + place.width; ++x)
      if ((shot.at(x, y) & 0xFF) > 0x80) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  EXPECT_GE(left, place.x + place.width - 180) << "the line starts in the panel";
  EXPECT_GE(top, place.y + place.height - 70);
  EXPECT_GT(right - left, 120);
  EXPECT_LT(bottom - top, 15);

  std::this_thread::sleep_for(settleTime);
  EXPECT_EQ(probe->countErrorLinesStartingWith("paint "), 1) << "the first expose repaints nothing";
  probe->signal(SIGTERM);
  expectOrderlyEnd(*probe);
}

TEST_F(WindowProbe, UnderAWindowManagerRestoringRepaintsOnceAndCloseDestroys) {
  startOnXvfb(true);
  if (!ready()) return;
  std::string properties = server->run("xprop -name Terrivale _NET_WM_ALLOWED_ACTIONS _NET_WM_ICON").second;
  EXPECT_NE(properties.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos) << properties.substr(0, 400);
  EXPECT_NE(properties.find("_NET_WM_ACTION_CLOSE"), std::string::npos);
  EXPECT_EQ(properties.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos) << "no maximise";
  EXPECT_EQ(properties.find("_NET_WM_ACTION_RESIZE"), std::string::npos) << "not resizable";
  EXPECT_NE(properties.find("Icon (32 x 32)"), std::string::npos) << "icon 101 on the window";
  auto shown = std::chrono::steady_clock::now() + startTime;
  while (!marksShown(takeScreenshot(*server, "platform-window-openbox.png"), place) &&
         std::chrono::steady_clock::now() < shown) {
  }
  std::this_thread::sleep_for(settleTime);
  ASSERT_EQ(probe->countErrorLinesStartingWith("paint "), 1);

  EXPECT_EQ(server->run("wmctrl -r Terrivale -b add,hidden").first, 0);
  auto deadline = std::chrono::steady_clock::now() + startTime;
  while (server->run("xprop -name Terrivale WM_STATE").second.find("Iconic") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(Milliseconds(50));
  std::this_thread::sleep_for(Milliseconds(300));
  EXPECT_EQ(probe->countErrorLinesStartingWith("paint "), 1) << "minimising paints nothing";

  EXPECT_EQ(server->run("wmctrl -a Terrivale").first, 0);
  EXPECT_TRUE(probe->waitForErrorLine("paint 2", startTime));
  std::this_thread::sleep_for(settleTime);
  EXPECT_EQ(probe->countErrorLinesStartingWith("paint "), 2) << "one paint for the restore";

  EXPECT_EQ(server->run("wmctrl -c Terrivale").first, 0);
  expectOrderlyEnd(*probe);
}

}  // namespace
