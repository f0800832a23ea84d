#pragma once
// An Xvfb display for a test, on a display number Xvfb picks itself (so tests may run side by
// side), with a white root window so that a window stands out on a screenshot, optionally
// with openbox as its window manager. Both are killed when it goes.
#include <memory>
#include <string>
#include <utility>

#include "tests/support/child_process.h"

class XServer {
public:
  explicit XServer(bool withWindowManager);

  // Whether the programs these tests need are installed (Xvfb, xwininfo, xwd, convert, and
  // openbox and wmctrl for a window manager).
  static bool installed(bool withWindowManager);

  // False when Xvfb or the window manager did not come up; problem() says what happened.
  bool started() const { return !display_.empty(); }
  const std::string& problem() const { return problem_; }
  const std::string& display() const { return display_; }

  // Runs a shell command line against this display.
  std::pair<int, std::string> run(const std::string& commandLine) const;

private:
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::string display_;
  std::string problem_;
};
