/*
 * Registers the window class and creates the main window through the real window procedure, once
 * per test executable.
 */
#include "program_window.h"

#include "display/drawing.h"
#include "display/main_window.h"
#include "display/window.h"

#include <gtest/gtest.h>

void ensureProgramWindow() {
  if (mainWindow != nullptr) return;
  ASSERT_TRUE(registerMainWindowClass(nullptr, windowProc));
  ASSERT_NE(createMainWindow(nullptr), nullptr);
}
