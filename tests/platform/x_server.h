#pragma once
// An Xvfb display for a test, on a display number Xvfb picks itself (so tests may run side by
// side), with a white root window so that a window stands out on a screenshot, optionally
// with openbox as its window manager. Both are killed when it goes.
#include <memory>
#include <string>
#include <utility>

#include "child_process.h"

namespace platform_tests {

class XServer {
 public:
  explicit XServer(bool withWindowManager);

  // False when Xvfb (or the window manager) is not installed or did not come up.
  bool started() const { return !display_.empty(); }
  const std::string& display() const { return display_; }

  // Runs a shell command line against this display.
  std::pair<int, std::string> run(const std::string& commandLine) const;

 private:
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> windowManager_;
  std::string display_;
};

}  // namespace platform_tests
