#include "program_window.h"

#include "display/drawing.h"
#include "display/window.h"

#include <gtest/gtest.h>

void ensureProgramWindow() {
  if (mainWindow != nullptr) return;
  WNDCLASSA windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
  windowClass.lpszClassName = "Terrivale";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  mainWindow = CreateWindowExA(0, "Terrivale", "Terrivale", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 10, 10, 905,
                               715, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mainWindow, nullptr);
}
