#pragma once
// The program's main window and its back buffer, made here for the program, the benchmark and
// the tests alike. The window's procedure is the caller's: the program's windowProc, or a
// test's own; at WM_CREATE it calls createBackBuffer. Interface thread.
#include "platform/win32.h"

// The window's outer rectangle, frame and caption included, in screen coordinates.
inline constexpr int mainWindowLeft = 10;
inline constexpr int mainWindowTop = 10;
inline constexpr int mainWindowWidth = 905;
inline constexpr int mainWindowHeight = 715;
inline constexpr char mainWindowClass[] = "Terrivale";
inline constexpr char mainWindowCaption[] = "Terrivale";

// The back buffer's size. It is the grid's storage size too (gridStorageCells), but the two
// are separate things that happen to be equal.
inline constexpr int bufferWidth = 905;
inline constexpr int bufferHeight = 605;

// Registers the main window's class with the program's icon, the arrow cursor and a white
// background. False when the class could not be registered (it already is, say).
bool registerMainWindowClass(HINSTANCE instance, WNDPROC procedure);

// Creates the main window of the registered class into mainWindow and returns it; null when
// the window could not be made.
HWND createMainWindow(HINSTANCE instance);

// Makes bufferDC and bufferBitmap on the window's context and fills the bitmap with black;
// leaves windowDC set to that context. The procedure's WM_CREATE calls it.
void createBackBuffer(HWND window);

// A repaint's picture: blackens the client area on dc, then copies the back buffer onto it from
// the top left corner. The caller holds platform::displayLock() and the paint.
void restoreFromBackBuffer(HDC dc, const RECT& client);
