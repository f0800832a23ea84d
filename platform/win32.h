#pragma once
// Our stand-in for the Windows USER, GDI and KERNEL services that the program calls: one
// window with its own device context, memory bitmaps, pixels, text, the message loop, a
// thread and the process end. Written from what the program relies on; where a display is
// there (see window_sdl.cpp) the window is real, otherwise everything lives in memory.
//
// Colours are COLORREF values 0x00BBGGRR. Drawing outside a surface is clipped silently.
// Threads: the interface thread owns the window and the message loop; the simulation thread
// may call GetDC, ReleaseDC, GetClientRect, ShowWindow, SetPixel, PatBlt, SelectObject,
// SetBkMode, SetTextColor, TextOutA and wsprintfA. None of these takes a lock per pixel:
// callers serialise drawing with platform::displayLock() (display_lock.h).
//
// Locks the layer takes, so that no call waits on a lock its own thread holds:
// - displayLock(): only GetMessageA, while it waits, for its copy of the window's surface to
//   the screen. So never call GetMessageA holding it; UpdateWindow and DispatchMessageA call
//   the window procedure, which takes it for WM_PAINT, so do not call them holding it either.
//   Every other call here may be made while holding it.
// - Leaf locks of the layer's own, never held while calling out: the message queue's
//   (posting, PostQuitMessage, GetMessageA's take), the GDI registry's (CreateCompatibleDC,
//   CreateCompatibleBitmap), the font's (TextOutA), the thread handles' (CreateThread,
//   WaitForSingleObject, CloseHandle).
// - Nothing else: GetDC, ReleaseDC, BeginPaint, EndPaint, GetClientRect, ShowWindow,
//   SetPixel, PatBlt, BitBlt, FillRect, SelectObject, SetBkMode, SetTextColor and wsprintfA
//   take no lock at all.
#include <cstddef>
#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = uint32_t;
using ATOM = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t;
using LPSTR = char*;
using LPCSTR = const char*;
using HANDLE = void*;

struct PlatformWindow;
struct PlatformDC;
struct PlatformGdiObject;
struct PlatformIcon;
struct PlatformCursor;
struct PlatformInstance;
struct PlatformMenu;
using HWND = PlatformWindow*;
using HDC = PlatformDC*;
using HGDIOBJ = PlatformGdiObject*;
using HBITMAP = PlatformGdiObject*;
using HBRUSH = PlatformGdiObject*;
using HICON = PlatformIcon*;
using HCURSOR = PlatformCursor*;
using HINSTANCE = PlatformInstance*;
using HMENU = PlatformMenu*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using LPTHREAD_START_ROUTINE = DWORD (*)(void*);

struct RECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};

struct POINT {
  int32_t x;
  int32_t y;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

struct SECURITY_ATTRIBUTES;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWDEFAULT = 10;

inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD BLACKNESS = 0x00000042;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0x00000000;
inline constexpr DWORD WAIT_TIMEOUT = 0x00000102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// A resource number given where a name is expected, as the resource calls take it.
inline LPCSTR MAKEINTRESOURCEA(uintptr_t id) { return reinterpret_cast<LPCSTR>(id); }
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);

// USER
ATOM RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL ShowWindow(HWND window, int showCommand);
BOOL UpdateWindow(HWND window);
BOOL GetMessageA(MSG* message, HWND window, UINT filterMin, UINT filterMax);
BOOL TranslateMessage(const MSG* message);
LRESULT DispatchMessageA(const MSG* message);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
BOOL GetClientRect(HWND window, RECT* rect);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
int wsprintfA(LPSTR buffer, LPCSTR format, ...);

// GDI
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetStockObject(int object);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
int SetBkMode(HDC dc, int mode);
COLORREF SetTextColor(HDC dc, COLORREF colour);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length);

// KERNEL
HANDLE CreateThread(SECURITY_ATTRIBUTES* attributes, size_t stackSize, LPTHREAD_START_ROUTINE start, void* parameter,
                    DWORD flags, DWORD* threadId);
// Waits until the thread of the handle has ended (WAIT_OBJECT_0) or the milliseconds have
// passed (WAIT_TIMEOUT); INFINITE waits for good.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
// Gives the handle back; a thread still running goes on without it.
BOOL CloseHandle(HANDLE handle);
// Flushes the console output (C and C++ streams) and ends the process with the code at once,
// without running static destructors under the other thread's feet.
[[noreturn]] void ExitProcess(UINT exitCode);

// C runtime: calendar time in seconds.
int64_t _time64(int64_t* result);
