/*
 * Connects a window to the object that handles its messages. The handler pointer rides through the
 * last parameter of CreateWindowExW to WM_NCCREATE, where the shared window procedure stores it in
 * the window's user data and finds it again for later messages. The class must be registered
 * before a window of it is created. The handler is not owned here, so it must live until
 * WM_NCDESTROY.
 */
#include "scr/win32/window_routing.h"

namespace glyph::win32 {
namespace {

LRESULT CALLBACK RoutingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* handler = reinterpret_cast<WindowHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Cleared only after the pointer was read, so the handler still gets WM_NCDESTROY itself.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  // A top-level window gets WM_GETMINMAXINFO before WM_NCCREATE, when no handler is stored yet.
  if (!handler) return DefWindowProcW(window, message, wParam, lParam);
  return handler->OnMessage(window, message, wParam, lParam);
}

}  // namespace

bool RegisterHandlerClass(HINSTANCE instance, const wchar_t* className) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // Registering the same name twice would fail, so a class that exists counts as success.
  if (GetClassInfoExW(instance, className, &existing)) return true;
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = RoutingProc;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.lpszClassName = className;
  return RegisterClassExW(&cls) != 0;
}

HWND CreateHandledWindow(HINSTANCE instance, DWORD exStyle, const wchar_t* className,
                         std::u16string_view caption, DWORD style, int x, int y, int width,
                         int height, HWND parent, WindowHandler* handler) {
  // A view need not end in a zero, which CreateWindowExW relies on; the copy does.
  const std::u16string text(caption);
  return CreateWindowExW(exStyle, className, Wide(text), style, x, y, width, height, parent,
                         nullptr, instance, handler);
}

bool IsKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

bool IsButtonDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

void PaintFromDc(HWND window, HDC image) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  if (dc && image) {
    const RECT& r = paint.rcPaint;
    // Source and target use the same coordinates, so the image must start at the client area's
    // origin. The right and bottom edges are exclusive: 10 to 30 copies 20 columns.
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, image, r.left, r.top, SRCCOPY);
  }
  // Runs even without an image, since an area left invalid would bring WM_PAINT again and again.
  EndPaint(window, &paint);
}

}  // namespace glyph::win32
