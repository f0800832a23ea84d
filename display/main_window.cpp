/*
 * Makes the main window and its back buffer. The class is registered with the caller's procedure,
 * and the window is created into mainWindow. At WM_CREATE the procedure makes bufferDC and
 * bufferBitmap, which each repaint then copies onto the window.
 */
#include "display/main_window.h"

#include "display/drawing.h"
#include "platform/icon.h"

bool registerMainWindowClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSA windowClass{};
  // CS_OWNDC gives the window one private context, so windowDC stays usable after ReleaseDC and
  // each GetDC returns that same context.
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(platform::iconResource));
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetStockObject(WHITE_BRUSH);
  windowClass.lpszClassName = mainWindowClass;
  return RegisterClassA(&windowClass) != 0;
}

HWND createMainWindow(HINSTANCE instance) {
  mainWindow =
      CreateWindowExA(0, mainWindowClass, mainWindowCaption, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, mainWindowLeft,
                      mainWindowTop, mainWindowWidth, mainWindowHeight, nullptr, nullptr, instance, nullptr);
  return mainWindow;
}

void createBackBuffer(HWND window) {
  windowDC = GetDC(window);
  bufferDC = CreateCompatibleDC(windowDC);
  bufferBitmap = CreateCompatibleBitmap(windowDC, bufferWidth, bufferHeight);
  SelectObject(bufferDC, bufferBitmap);
  // 741 rows reach past the bitmap's 605: the bitmap bounds the fill.
  PatBlt(bufferDC, 0, 0, 900, 741, BLACKNESS);
  ReleaseDC(window, windowDC);
}

void restoreFromBackBuffer(HDC dc, const RECT& client) {
  PatBlt(dc, client.left, client.top, client.right, client.bottom, BLACKNESS);
  // Drawing elsewhere may leave another object selected into bufferDC, and the copy must read the
  // buffer's own bitmap.
  SelectObject(bufferDC, bufferBitmap);
  BitBlt(dc, client.left, client.top, client.right, client.bottom, bufferDC, 0, 0, SRCCOPY);
}
