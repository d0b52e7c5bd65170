// The dialog window as the behaviour sees it (dialog::DialogView).
#include "scr/win32/dialog_window.h"

#include <shellapi.h>

#include "catalog/picture_kinds.h"
#include "scr/dialog/fade_bars.h"
#include "base/raster.h"
#include "scr/win32/dialog_animation.h"
#include "scr/win32/dialog_drawing.h"
#include "scr/win32/dialog_folder_browser.h"
#include "scr/resources/dialog_ids.h"

namespace glyph::win32 {

namespace {

// On Windows wchar_t and char16_t are both 16 bits wide, so only the pointer type changes. No
// terminating null is added: a view may stop in the middle of a longer string, which is why
// callers holding a view copy it into a std::u16string first.
const wchar_t* Wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

// A turn of the event loop handles at most this many messages, so that a
// stream of them cannot hold up the work that yields.
constexpr int kMessagesPerYield = 500;

const dialog::BarRange& RangeOf(dialog::Bar bar) {
  return bar == dialog::Bar::kFadeCount ? dialog::kFadeCountBar : dialog::kFadeSpeedBar;
}

int BarId(dialog::Bar bar) {
  return bar == dialog::Bar::kFadeCount ? IDC_DLG_COUNT_BAR : IDC_DLG_SPEED_BAR;
}

}  // namespace

HWND DialogWindow::TextWindow(dialog::TextControl control) const {
  switch (control) {
    case dialog::TextControl::kPictureCount: return Control(IDC_DLG_PICTURE_COUNT);
    case dialog::TextControl::kFolderPath: return Control(IDC_DLG_FOLDER_PATH);
    case dialog::TextControl::kPreviewSize: return Control(IDC_DLG_PREVIEW_SIZE);
    case dialog::TextControl::kFadeCountText: return Control(IDC_DLG_COUNT_TEXT);
  }
  return nullptr;
}

void DialogWindow::SetText(dialog::TextControl control, std::u16string_view text) {
  HWND window = TextWindow(control);
  if (!window) return;
  const std::u16string caption(text);
  // The count label goes through the rate limit in ShowCount, so its window may lag behind the
  // text set here. Text() makes up for that by looking at pendingCount_ first.
  if (control == dialog::TextControl::kPictureCount) {
    ShowCount(window, caption);
    return;
  }
  SetWindowTextW(window, Wide(caption));
  if (const dialog::ControlLayout* layout = LayoutOf(window); layout && layout->Has(dialog::kSizesToText)) {
    // The old text's area shows the backdrop again.
    const RECT before = PlaceInContainer(window);
    // The rectangle is taken before the fit because the control may shrink here. Repainting only
    // the control would then leave the tail of a longer old text on the parent.
    FitToText(window, *layout);
    InvalidateRect(GetParent(window), &before, FALSE);
  }
  InvalidateRect(window, nullptr, FALSE);
}

std::u16string DialogWindow::Text(dialog::TextControl control) const {
  if (control == dialog::TextControl::kPictureCount && pendingCount_) return *pendingCount_;
  return WindowText(TextWindow(control));
}

// Repainting the label for each of tens of thousands of files would cost
// far more than taking the files; the eye sees no difference at this rate.
void DialogWindow::ShowCount(HWND label, const std::u16string& text) {
  const ULONGLONG now = GetTickCount64();
  // Example: a text shown at 1000 ms is followed by one at 1010. As 10 < 30, it is held and the
  // timer started. Another at 1020 replaces the held text without restarting the timer. One at
  // 1030 is shown at once, since 30 is not below 30.
  if (now - countShownAt_ < kCountRepaintMs) {
    if (!pendingCount_ && window_) SetTimer(window_, kCountTimer, static_cast<UINT>(kCountRepaintMs), nullptr);
    pendingCount_ = text;
    return;
  }
  // The held text is older than the one being shown, so it and its timer are dropped. Otherwise
  // the timer would later put the old count back.
  pendingCount_.reset();
  if (window_) KillTimer(window_, kCountTimer);
  countShownAt_ = now;
  SetWindowTextW(label, Wide(text));
  InvalidateRect(label, nullptr, FALSE);
}

// A Win32 timer repeats until it is killed, so it is stopped even when nothing is held. KillTimer
// leaves a WM_TIMER already in the queue, hence the check for an empty pendingCount_.
void DialogWindow::ShowPendingCount() {
  if (window_) KillTimer(window_, kCountTimer);
  if (!pendingCount_) return;
  const std::u16string text = std::move(*pendingCount_);
  // Moving the string out leaves the optional engaged. Without the reset, Text() would return the
  // moved-from string and ShowCount would start no new timer.
  pendingCount_.reset();
  countShownAt_ = GetTickCount64();
  if (HWND label = Control(IDC_DLG_PICTURE_COUNT)) {
    SetWindowTextW(label, Wide(text));
    InvalidateRect(label, nullptr, FALSE);
  }
}

void DialogWindow::SetKindMark(int kind, dialog::Mark mark) {
  if (kind < 0 || kind >= kKindCount) return;
  // The mark's control is found by adding the kind to the first id, so these ids must stay
  // consecutive and in the order of the kinds.
  LayPicture(IDC_DLG_KIND_MARK0 + kind, pictures_.checkMarks[static_cast<int>(mark)]);
}

void DialogWindow::SetOrderMark(int option, dialog::Mark mark) {
  if (option < 0 || option > 1) return;
  LayPicture(IDC_DLG_ORDER_MARK0 + option, pictures_.optionMarks[static_cast<int>(mark)]);
}

void DialogWindow::ClearList() {
  if (HWND list = Control(IDC_DLG_LIST)) SendMessageW(list, LB_RESETCONTENT, 0, 0);
}

// Many names go in with the list's drawing off and its memory reserved at
// once, so tens of thousands of them take a moment, not a minute.
void DialogWindow::ReplaceList(const std::vector<std::u16string>& names) {
  HWND list = Control(IDC_DLG_LIST);
  if (!list) return;
  size_t characters = 0;
  // The extra one is each name's terminating null. LB_INITSTORAGE wants bytes: names of 2 and 3
  // characters give 3 + 4 = 7 characters, or 14 bytes.
  for (const std::u16string& name : names) characters += name.size() + 1;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  SendMessageW(list, LB_INITSTORAGE, names.size(), characters * sizeof(wchar_t));
  for (const std::u16string& name : names) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Nothing was painted while drawing was off, so the whole list is repainted. Erasing also clears
  // the rows below the last name when the new list is shorter.
  InvalidateRect(list, nullptr, TRUE);
}

int DialogWindow::ListCount() const {
  HWND list = Control(IDC_DLG_LIST);
  const LRESULT count = list ? SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
  return count == LB_ERR ? 0 : static_cast<int>(count);
}

std::optional<std::u16string> DialogWindow::ChosenListEntry() const {
  HWND list = Control(IDC_DLG_LIST);
  if (!list) return std::nullopt;
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return std::nullopt;
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return std::nullopt;
  // LB_GETTEXTLEN leaves out the terminating null that LB_GETTEXT writes. For "abc" the length is
  // 3, the buffer 4, and the resize by the copied count brings it back to 3.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const LRESULT copied = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
  return text;
}

int DialogWindow::BarValue(dialog::Bar bar) const {
  HWND control = Control(BarId(bar));
  const dialog::BarRange& range = RangeOf(bar);
  if (!control) return range.designValue;
  return range.ValueAt(GetScrollPos(control, SB_CTL));
}

void DialogWindow::SetBarValue(dialog::Bar bar, int value) {
  HWND control = Control(BarId(bar));
  const dialog::BarRange& range = RangeOf(bar);
  // A value outside the range is ignored and the bar stays where it is. PositionOf is the
  // counterpart of ValueAt in BarValue, so callers deal in values and not in scroll positions.
  if (control && range.Accepts(value)) SetScrollPos(control, SB_CTL, range.PositionOf(value), TRUE);
}

// Handles what is already queued for this thread and returns without waiting once the queue is
// empty. Posted actions can run in here, so a caller must expect the dialog's state, even its
// window, to have changed on return.
void DialogWindow::YieldToEventLoop() {
  MSG message;
  for (int handled = 0; handled < kMessagesPerYield; ++handled) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return;
    // PM_REMOVE has taken the quit message off the queue, so it is posted again for the outer
    // loop. Going on here would only fetch it once more.
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the modal loop ends on it
      return;
    }
    Dispatch(message);
  }
}

std::optional<std::u16string> DialogWindow::ChooseFolder(std::u16string_view current) {
  if (!window_) return std::nullopt;
  return BrowseForFolder(window_, dialog::kBrowserTitle, current);
}

void DialogWindow::ShowMessage(std::u16string_view text) {
  const std::u16string message(text);
  // The box runs its own message loop, so the dialog's messages are still handled while it is
  // open. With window_ null it appears without an owner.
  MessageBoxW(window_, Wide(message), L"Glyphorama", MB_OK);
}

void DialogWindow::HideThumbnail() {
  if (HWND box = Control(IDC_DLG_THUMBNAIL)) ShowWindow(box, SW_HIDE);
}

void DialogWindow::ShowThumbnail(const Surface& picture) {
  HWND box = Control(IDC_DLG_THUMBNAIL);
  if (!box) return;
  if (picture.Width() > 0 && picture.Height() > 0 &&
      thumbnail_.Resize(picture.Width(), picture.Height())) {
    BlockCopy(picture, 0, 0, picture.Width(), picture.Height(), thumbnail_, 0, 0);
    // The edge is drawn over the copied pixels; in the other order the copy would cover it.
    DrawRaisedEdge(thumbnail_.Dc(), thumbnail_.Width(), thumbnail_.Height());
    thumbnail_.Flush();
    SetWindowPos(box, nullptr, 0, 0, thumbnail_.Width(), thumbnail_.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // A box smaller than the last one uncovers part of the panel, which has to be drawn again.
  if (panel_) InvalidateRect(panel_, nullptr, FALSE);
  InvalidateRect(box, nullptr, FALSE);
  ShowWindow(box, SW_SHOW);
}

void DialogWindow::SetBusyPointer(bool busy) {
  // This sets the pointer only for the moment: a later WM_SETCURSOR, sent as the mouse moves, can
  // change it.
  SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(busy ? IDC_WAIT : IDC_ARROW)));
}

std::optional<dialog::ScreenPoint> DialogWindow::PointerPosition() const {
  POINT point{};
  if (!GetCursorPos(&point)) return std::nullopt;
  return dialog::ScreenPoint{point.x, point.y};
}

void DialogWindow::OpenAddress(std::u16string_view address) {
  const std::u16string text(address);
  ShellExecuteW(window_, L"open", Wide(text), nullptr, nullptr, SW_SHOWNORMAL);
}

void DialogWindow::CloseWindow() {
  if (!window_) return;
  const dialog::ScreenPoint origin = controller_.AnimationOrigin();
  // The animation needs a living window, so it runs before DestroyWindow. The null check above
  // makes a call after the window has gone do nothing.
  AnimateClose(window_, static_cast<std::int16_t>(origin.x), static_cast<std::int16_t>(origin.y));
  DestroyWindow(window_);
}

}  // namespace glyph::win32
