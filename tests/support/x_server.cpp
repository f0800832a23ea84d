#include "tests/support/x_server.h"

#include <poll.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace {

using Milliseconds = std::chrono::milliseconds;

// Reads the display number that Xvfb writes once it is ready.
std::string readDisplayNumber(int fd, Milliseconds timeout) {
  std::string number;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd wanted{fd, POLLIN, 0};
    if (poll(&wanted, 1, 100) <= 0) continue;
    char c;
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return "";
}

// Each server's and window manager's streams in a folder of their own, even when one test
// starts several in turn.
std::string nextWorkDir(const std::string& program) {
  static int started = 0;
  return makeWorkDir(program + "-" + std::to_string(++started));
}

}  // namespace

bool XServer::installed(bool withWindowManager) {
  std::string tools =
      withWindowManager ? "Xvfb xwininfo xwd convert openbox wmctrl xprop" : "Xvfb xwininfo xwd convert";
  return runShell("command -v " + tools + " >/dev/null").first == 0;
}

XServer::XServer(bool withWindowManager) {
  int ready[2];
  if (pipe(ready) != 0) return;
  server_ =
      std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen",
                                                              "0", "1280x1024x24", "-wr", "-nolisten", "tcp"},
                                     nextWorkDir("xvfb"), std::vector<EnvironmentChange>{}, nullptr, ready[1]);
  close(ready[1]);
  std::string number = readDisplayNumber(ready[0], Milliseconds(30000));
  close(ready[0]);
  if (number.empty()) {
    server_->wait(Milliseconds(0));
    problem_ = "Xvfb gave no display number:";
    for (const std::string& line : splitLines(server_->errors())) problem_ += "\n" + line;
    return;
  }
  std::string display = ":" + number;
  if (withWindowManager) {
    // wmctrl finds openbox before it manages the windows mapped then: one of them could wait
    // for its map forever. Openbox runs its start-up command once it does.
    const std::string dir = nextWorkDir("openbox"), started = dir + "/started";
    windowManager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--startup", "touch " + started}, dir,
                                       std::vector<EnvironmentChange>{{"DISPLAY", display}});
    auto deadline = std::chrono::steady_clock::now() + Milliseconds(30000);
    display_ = display;
    while (!std::filesystem::exists(started) || run("wmctrl -m").first != 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        display_.clear();
        problem_ = "openbox did not come up on " + display +
                   "; wmctrl says: " + runShell("DISPLAY=" + display + " wmctrl -m 2>&1").second + "openbox says:";
        windowManager_->wait(Milliseconds(0));
        for (const std::string& line : splitLines(windowManager_->errors())) problem_ += "\n" + line;
        return;
      }
      std::this_thread::sleep_for(Milliseconds(50));
    }
  }
  display_ = display;
}

std::pair<int, std::string> XServer::run(const std::string& commandLine) const {
  return runShell("DISPLAY=" + display_ + " " + commandLine);
}
