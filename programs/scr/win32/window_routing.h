#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace glyph::win32 {

// An object that handles the messages of one window. The window keeps a
// pointer to it from WM_NCCREATE on; after WM_NCDESTROY it sends nothing
// more, so the object may outlive its window.
class WindowHandler {
 public:
  virtual ~WindowHandler() = default;
  virtual LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Registers a window class (once per process and name) whose windows pass
// every message to their handler. No background brush: the handlers paint
// their whole client area themselves.
bool RegisterHandlerClass(HINSTANCE instance, const wchar_t* className);

// CreateWindowExW for a class registered above, with the handler that
// receives its messages, creation ones included.
HWND CreateHandledWindow(HINSTANCE instance, DWORD exStyle, const wchar_t* className,
                         std::u16string_view caption, DWORD style, int x, int y, int width,
                         int height, HWND parent, WindowHandler* handler);

// The text of UTF-16 program strings as the wide Windows API takes it.
inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// Client-area mouse coordinates of a mouse message (signed: a captured
// pointer can be left of or above the window).
inline int MouseX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
inline int MouseY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

// Whether a message is a key press or a mouse button press of any kind.
bool IsKeyDown(UINT message);
bool IsButtonDown(UINT message);

// Hands the exit input of a saver window (a key, a mouse button, a mouse
// move) to its handler, which has OnKey, OnMouseButton and OnMouseMove.
// True when the message was such input.
template <typename ExitInput>
bool RouteExitInput(UINT message, LPARAM lParam, ExitInput& input) {
  if (message == WM_MOUSEMOVE) {
    input.OnMouseMove(static_cast<float>(MouseX(lParam)), static_cast<float>(MouseY(lParam)));
    return true;
  }
  if (IsKeyDown(message)) {
    input.OnKey();
    return true;
  }
  if (IsButtonDown(message)) {
    input.OnMouseButton();
    return true;
  }
  return false;
}

// Paints the client area from a DC holding its image (BitBlt of the
// invalid part) and validates it.
void PaintFromDc(HWND window, HDC image);

}  // namespace glyph::win32
