#pragma once
// Shared between the driver's own files: conversions between the driver's
// portable types and the system's.
#include <windows.h>

#include <string>
#include <string_view>

#include "driver/driver.h"

namespace glyph::e2e::detail {

inline HWND ToHwnd(Window window) { return reinterpret_cast<HWND>(window.handle); }
inline Window FromHwnd(HWND hwnd) { return Window{reinterpret_cast<std::uintptr_t>(hwnd)}; }

inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline std::wstring WideCopy(std::u16string_view text) {
  return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}
inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

inline Rect FromRECT(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

}  // namespace glyph::e2e::detail
