// Finding windows of any process and reading what they are.
#include <ostream>

#include "driver/internal.h"

namespace glyph::e2e {

using detail::FromHwnd;
using detail::ToHwnd;

std::u16string Window::Decimal() const { return FromUtf8(std::to_string(handle)); }

std::string ToString(const Rect& r) {
  std::string text;
  text.append("(").append(std::to_string(r.left)).append(", ").append(std::to_string(r.top));
  text.append(")-(").append(std::to_string(r.right)).append(", ").append(std::to_string(r.bottom));
  text.append(") ")
      .append(std::to_string(r.Width()))
      .append(" x ")
      .append(std::to_string(r.Height()));
  return text;
}

// GoogleTest finds this overload by argument-dependent lookup, so a failed comparison of two Rects
// prints coordinates instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) { *os << ToString(r); }

Window FindTopLevel(std::u16string_view caption, std::u16string_view className) {
  // FindWindowW needs terminated strings, which a view does not promise, hence the copies.
  std::wstring wideCaption = detail::WideCopy(caption);
  std::wstring wideClass = detail::WideCopy(className);
  // A null class matches windows of any class. The caption is passed even when empty, and then
  // asks for a window with an empty title, not for any window. The system compares whole titles
  // and ignores letter case.
  return FromHwnd(
      FindWindowW(className.empty() ? nullptr : wideClass.c_str(), wideCaption.c_str()));
}

Window WaitForWindow(std::u16string_view caption, Duration bound, bool mustBeVisible) {
  Window found;
  WaitUntil(
      [&] {
        found = FindTopLevel(caption);
        return found && (!mustBeVisible || IsVisible(found));
      },
      bound);
  // On a timeout `found` may still hold a hidden window from the last poll. Testing again turns
  // that into an empty Window, so a caller that asked for a visible one never gets a hidden one.
  return found && (!mustBeVisible || IsVisible(found)) ? found : Window{};
}

bool WaitForWindowGone(std::u16string_view caption, Duration bound) {
  // This waits until no top-level window bears the caption, so a successor with the same title
  // keeps it waiting. The overload that takes a Window follows one handle only.
  return WaitUntil([&] { return !FindTopLevel(caption); }, bound);
}

bool WaitForWindowGone(Window window, Duration bound) {
  return WaitUntil([&] { return !Exists(window); }, bound);
}

namespace {

BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM list) {
  // The vector travels through the callback's LPARAM, and returning TRUE keeps the enumeration
  // going to the last window.
  reinterpret_cast<std::vector<Window>*>(list)->push_back(FromHwnd(hwnd));
  return TRUE;
}

bool Matches(std::u16string_view wanted, const std::u16string& actual) {
  // An empty wish matches everything. Otherwise the comparison is exact, letter case included,
  // unlike the lookup in FindTopLevel.
  return wanted.empty() || wanted == actual;
}

}  // namespace

std::vector<Window> TopLevelWindowsOf(unsigned long processId) {
  std::vector<Window> all;
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&all));
  std::vector<Window> mine;
  for (Window window : all) {
    // The enumeration covers the whole desktop, hidden windows included, so callers that care must
    // test visibility themselves.
    if (ProcessIdOf(window) == processId) mine.push_back(window);
  }
  return mine;
}

std::vector<Window> ChildWindows(Window parent) {
  std::vector<Window> children;
  // EnumChildWindows also descends into the children's own children, so the searches built on this
  // list can return a nested control.
  EnumChildWindows(ToHwnd(parent), CollectWindow, reinterpret_cast<LPARAM>(&children));
  return children;
}

Window FindChild(Window parent, std::u16string_view caption, std::u16string_view className) {
  for (Window child : ChildWindows(parent)) {
    // The class is compared first because reading a caption sends a message to the other program
    // and may wait for its reply.
    if (Matches(className, ClassName(child)) && Matches(caption, Caption(child))) return child;
  }
  return {};
}

Window FindChildById(Window parent, int id) {
  for (Window child : ChildWindows(parent)) {
    if (ControlId(child) == id) return child;
  }
  return {};
}

std::u16string Caption(Window window) {
  // WM_GETTEXT reaches controls that keep their own text (edit boxes); the
  // bound keeps a hung program from hanging the test.
  wchar_t buffer[4096];
  DWORD_PTR copied = 0;
  // The reply to WM_GETTEXT is the number of characters copied without the terminator, which is
  // what the view needs as its length. Text beyond 4095 characters is cut.
  if (SendMessageTimeoutW(ToHwnd(window), WM_GETTEXT, std::size(buffer),
                          reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &copied)) {
    return detail::FromWide(std::wstring_view(buffer, copied));
  }
  // Reached when the message failed or timed out. For a window of another process this call reads
  // the title the system keeps and sends no message, so a hung program cannot block it.
  int length = GetWindowTextW(ToHwnd(window), buffer, static_cast<int>(std::size(buffer)));
  return detail::FromWide(std::wstring_view(buffer, length > 0 ? length : 0));
}

std::u16string ClassName(Window window) {
  wchar_t buffer[256];
  int length = GetClassNameW(ToHwnd(window), buffer, static_cast<int>(std::size(buffer)));
  return detail::FromWide(std::wstring_view(buffer, length > 0 ? length : 0));
}

int ControlId(Window window) { return GetDlgCtrlID(ToHwnd(window)); }

unsigned long ProcessIdOf(Window window) {
  // The id stays 0 if the window no longer exists.
  DWORD id = 0;
  GetWindowThreadProcessId(ToHwnd(window), &id);
  return id;
}

bool Exists(Window window) { return window && IsWindow(ToHwnd(window)); }
bool IsVisible(Window window) { return IsWindowVisible(ToHwnd(window)); }
bool IsEnabled(Window window) { return IsWindowEnabled(ToHwnd(window)); }

Rect WindowRect(Window window) {
  RECT r{};
  GetWindowRect(ToHwnd(window), &r);
  return detail::FromRECT(r);
}

Rect ClientRect(Window window) {
  RECT r{};
  GetClientRect(ToHwnd(window), &r);
  POINT origin{0, 0};
  ClientToScreen(ToHwnd(window), &origin);
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height. With the
  // origin at (103, 126) and a client area of 152 by 112 the result is (103, 126)-(255, 238).
  return Rect{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

Rect ScreenRect() {
  return Rect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::uint32_t Style(Window window) {
  return static_cast<std::uint32_t>(GetWindowLongW(ToHwnd(window), GWL_STYLE));
}

std::uint32_t ExStyle(Window window) {
  return static_cast<std::uint32_t>(GetWindowLongW(ToHwnd(window), GWL_EXSTYLE));
}

Window Parent(Window window) {
  HWND parent = GetAncestor(ToHwnd(window), GA_PARENT);
  // The parent of a top-level window is the desktop, which is reported as no parent. GetParent
  // would not do here, as it can return the owner of a popup.
  return parent == GetDesktopWindow() ? Window{} : FromHwnd(parent);
}

bool IsTopmost(Window window) { return ExStyle(window) & WS_EX_TOPMOST; }

std::optional<int> LayeredOpacity(Window window) {
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  if (!GetLayeredWindowAttributes(ToHwnd(window), &key, &alpha, &flags)) return std::nullopt;
  // A window layered only by a colour key has no opacity of its own to report. Otherwise the
  // result runs from 0, transparent, to 255, opaque.
  if (!(flags & LWA_ALPHA)) return std::nullopt;
  return alpha;
}

std::optional<std::intptr_t> SendTo(Window window, unsigned message, std::uintptr_t wParam,
                                    std::intptr_t lParam, Duration bound) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(ToHwnd(window), message, wParam, lParam, SMTO_ABORTIFHUNG,
                           static_cast<UINT>(bound.count()), &result)) {
    // No value means that the message failed or timed out, which keeps it apart from a genuine
    // reply of 0.
    return std::nullopt;
  }
  return static_cast<std::intptr_t>(result);
}

bool PostTo(Window window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  // True says only that the message was queued, not that the window has handled it. Callers wait
  // for the effect separately.
  return PostMessageW(ToHwnd(window), message, wParam, lParam);
}

std::vector<std::u16string> ListBoxItems(Window listBox) {
  std::vector<std::u16string> items;
  std::optional<std::intptr_t> count = SendTo(listBox, LB_GETCOUNT);
  for (std::intptr_t i = 0; count && i < *count; ++i) {
    std::optional<std::intptr_t> length = SendTo(listBox, LB_GETTEXTLEN, i);
    // The list box answers errors with -1. The loop then stops, and the items read so far are
    // returned.
    if (!length || *length < 0) break;
    // The reported length leaves out the terminator that LB_GETTEXT writes. For "a.bmp" the length
    // is 5, the buffer holds 6, and the resize below brings it back to 5.
    std::wstring text(static_cast<size_t>(*length) + 1, L'\0');
    std::optional<std::intptr_t> copied =
        SendTo(listBox, LB_GETTEXT, i, reinterpret_cast<std::intptr_t>(text.data()));
    if (!copied || *copied < 0) break;
    text.resize(static_cast<size_t>(*copied));
    items.push_back(detail::FromWide(text));
  }
  return items;
}

std::optional<int> ScrollPosition(Window window, int bar) {
  // 2 means that the window is itself a scroll bar control and is asked by message. For 0 and
  // other values the window's own horizontal or vertical bar is read.
  if (bar == 2) {
    std::optional<std::intptr_t> position = SendTo(window, SBM_GETPOS);
    if (!position) return std::nullopt;
    return static_cast<int>(*position);
  }
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_POS;
  if (!GetScrollInfo(ToHwnd(window), bar == 0 ? SB_HORZ : SB_VERT, &info)) return std::nullopt;
  return info.nPos;
}

namespace {

// The low five bits of a static control's style hold its kind as a number, not as flags, so they
// are masked and compared whole: 0x50000003 gives 3, which is SS_ICON.
constexpr DWORD kStaticKindMask = 0x1F;  // SS_TYPEMASK

std::optional<MessageBoxInfo> ReadMessageBox(Window box) {
  MessageBoxInfo info;
  info.window = box;
  info.caption = Caption(box);
  for (Window child : ChildWindows(box)) {
    std::u16string className = ClassName(child);
    if (className == u"Static" || className == u"STATIC") {
      bool isIcon = (Style(child) & kStaticKindMask) == SS_ICON;
      if (isIcon) {
        // Wine keeps the icon control of a box without icon, empty.
        std::optional<std::intptr_t> icon = SendTo(child, STM_GETICON);
        info.hasIcon = info.hasIcon || (IsVisible(child) && icon && *icon != 0);
      } else if (info.text.empty()) {
        // The first static control with text wins; later ones do not replace it.
        info.text = Caption(child);
      }
    } else if ((className == u"Button" || className == u"BUTTON") && IsVisible(child)) {
      info.buttons.push_back(Caption(child));
    }
  }
  return info;
}

struct BoxSearch {
  std::u16string caption;
  Window found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  Window window = FromHwnd(hwnd);
  // "#32770" is the system's class for dialogs, so with an empty caption any visible dialog on the
  // desktop matches, whichever process owns it.
  if (ClassName(window) == u"#32770" && IsVisible(window) &&
      (search->caption.empty() || Caption(window) == search->caption)) {
    search->found = window;
    // FALSE ends the enumeration, which keeps the first match.
    return FALSE;
  }
  return TRUE;
}

}  // namespace

std::optional<MessageBoxInfo> WaitForMessageBox(std::u16string_view caption, Duration bound) {
  BoxSearch search;
  search.caption = std::u16string(caption);
  bool found = WaitUntil(
      [&] {
        // FindBox writes only on a match, so without this reset a box that closed between two
        // polls would still count as found.
        search.found = {};
        EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
        // The box fills its controls before it shows itself; wait for the text.
        return search.found && !ReadMessageBox(search.found)->buttons.empty();
      },
      bound);
  if (!found) return std::nullopt;
  return ReadMessageBox(search.found);
}

bool CloseMessageBox(const MessageBoxInfo& box) {
  for (Window child : ChildWindows(box.window)) {
    std::u16string className = ClassName(child);
    if ((className == u"Button" || className == u"BUTTON") && IsVisible(child)) {
      // This is the notification the button itself would send: its id in the low word, BN_CLICKED
      // in the high word and its handle as lParam. The first visible button in enumeration order
      // is taken, and posting avoids waiting on the closing box.
      return PostTo(box.window, WM_COMMAND, MAKEWPARAM(ControlId(child), BN_CLICKED),
                    static_cast<std::intptr_t>(child.handle));
    }
  }
  return PostTo(box.window, WM_COMMAND, IDOK, 0);
}

}  // namespace glyph::e2e
