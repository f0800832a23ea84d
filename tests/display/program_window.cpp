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

void blackenProgramWindow() {
  ensureProgramWindow();
  RECT all{0, 0, 905, 690};
  FillRect(windowDC, &all, GetStockObject(BLACK_BRUSH));
  SelectObject(bufferDC, bufferBitmap);
  PatBlt(bufferDC, 0, 0, 905, 605, BLACKNESS);
}
