/*
 * Builds and runs the settings dialog: a frame window, an inner panel and child controls placed
 * from the layout table. Open registers the classes, creates the windows, runs the load steps and
 * shows the frame; RunModal then pumps messages until the frame is gone. Button, list and mouse
 * input is posted to the frame as actions, which reach the controller from the message loop, while
 * scroll bars act at once. Decoration is drawn into two backdrop surfaces, from which the windows
 * paint and the labels copy what lies under them.
 */
#include "scr/win32/dialog_window.h"

#include <objbase.h>

#include <algorithm>

#include "build_config.h"
#include "scr/dialog/fade_bars.h"
#include "scr/dialog/gradient.h"
#include "scr/dialog/placement.h"
#include "scr/dialog/thumbnail.h"
#include "scr/dialog/tiling.h"
#include "base/raster.h"
#include "scr/win32/dialog_animation.h"
#include "scr/win32/dialog_drawing.h"
#include "scr/resources/dialog_ids.h"

namespace glyph::win32 {

namespace {

constexpr wchar_t kDialogClass[] = L"Glyphorama_P";
constexpr wchar_t kPanelClass[] = L"Glyphorama_P_Panel";
// The window property under which a clickable control keeps the procedure it had before
// ClickableProc took its place.
constexpr wchar_t kOriginalProc[] = L"Glyphorama.StaticProc";
// WS_CLIPCHILDREN keeps the frame's backdrop copy from painting over the controls. WS_VISIBLE is
// absent, so the frame stays hidden until Open shows it.
constexpr DWORD kFrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFrameExStyle = WS_EX_CONTROLPARENT;
// The pale grey of the empty thumbnail box.
constexpr Pixel kThumbnailGrey = 0x00E0E0E0;

const wchar_t* Wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

// Every caption of the design, to check that the font shows them.
std::u16string AllCaptions() {
  std::u16string text(dialog::kDialogCaption);
  for (const dialog::ControlLayout& control : dialog::DialogControls()) text += control.caption;
  return text;
}

// The second press of a quick pair can arrive as a double-click message in place of a button-down,
// so without those cases a fast second click on a switch would be lost.
bool IsMouseDown(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      return true;
    default:
      return false;
  }
}

bool IsMouseUp(UINT message) {
  return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
}

// The frame around the designed client area, from the system's frame
// metrics for the window's style.
SIZE DesignedFrameSize() {
  // The call moves the edges outward from the client area, so left and top become negative and the
  // size has to be taken as a difference.
  RECT frame{0, 0, dialog::kPanelWidth, dialog::kPanelHeight};
  AdjustWindowRectEx(&frame, kFrameStyle, FALSE, kFrameExStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

// The frame that gives this window the designed client area: its present
// frame around the designed size once it has one, the system's reported
// metrics before.
SIZE FrameForDesignedClient(HWND window) {
  RECT outer{};
  RECT inner{};
  if (GetWindowRect(window, &outer) && GetClientRect(window, &inner) && inner.right > 0 &&
      inner.bottom > 0) {
    // Outer minus client size is the frame alone: 606 around 600 leaves 6, which is then added to
    // the designed width. An empty client area, as before the window is laid out, takes the
    // fallback below.
    return {outer.right - outer.left - inner.right + dialog::kPanelWidth,
            outer.bottom - outer.top - inner.bottom + dialog::kPanelHeight};
  }
  return DesignedFrameSize();
}

// The system limits a captioned window to about the size of the screen,
// both when it is created and when it is moved or sized: on a screen smaller
// than the dialog that would cut its bottom off. The limit is raised to what
// the dialog needs, so it keeps its designed size and stands partly off the
// screen instead. This arrives before WM_NCCREATE, so it needs no instance.
void AllowTheDesignedSize(MINMAXINFO& limits, HWND window) {
  const SIZE needed = FrameForDesignedClient(window);
  // Taking the larger value can only raise a limit: 1036 stays when 700 is needed, while 640
  // becomes 700.
  limits.ptMaxTrackSize.x = std::max(limits.ptMaxTrackSize.x, needed.cx);
  limits.ptMaxTrackSize.y = std::max(limits.ptMaxTrackSize.y, needed.cy);
  limits.ptMaxSize.x = std::max(limits.ptMaxSize.x, needed.cx);
  limits.ptMaxSize.y = std::max(limits.ptMaxSize.y, needed.cy);
}

}  // namespace

DialogWindow::DialogWindow(SaverSettings& settings, Catalogue& catalogue,
                           dialog::DialogServices services, HINSTANCE module)
    : module_(module),
      pictures_(module),
      fonts_(AllCaptions()),
      controller_(settings, catalogue, std::move(services), *this,
                  std::u16string(GLYPHORAMA_HOME_PAGE)) {
  // The folder browser needs COM on this thread.
  comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

DialogWindow::~DialogWindow() {
  // DestroyWindow runs the WM_NCDESTROY handler before it returns, and that handler uses the maps
  // and the controller. The window therefore has to go here, while the members still exist.
  if (window_) DestroyWindow(window_);
  if (owner_) DestroyWindow(owner_);
  // Pairs only with a successful start. S_FALSE, meaning COM was already running on the thread,
  // counts as success and needs its own uninitialize.
  if (comStarted_) CoUninitialize();
}

// Null before WM_NCCREATE has stored the pointer and again after WM_NCDESTROY has cleared it; the
// window procedures then use default handling.
DialogWindow* DialogWindow::FromWindow(HWND window) {
  return reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool DialogWindow::RegisterClasses() {
  WNDCLASSEXW dialogClass{};
  dialogClass.cbSize = sizeof dialogClass;
  dialogClass.lpfnWndProc = DialogProc;
  dialogClass.hInstance = module_;
  dialogClass.hIcon = pictures_.bigIcon;
  dialogClass.hIconSm = pictures_.smallIcon;
  dialogClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  dialogClass.lpszClassName = kDialogClass;
  WNDCLASSEXW panelClass = dialogClass;
  panelClass.lpfnWndProc = PanelProc;
  panelClass.hIcon = nullptr;
  panelClass.hIconSm = nullptr;
  panelClass.lpszClassName = kPanelClass;
  // A class that an earlier dialog left registered counts as ready, so the dialog can be opened
  // more than once in a process.
  const bool dialogReady = RegisterClassExW(&dialogClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  const bool panelReady = RegisterClassExW(&panelClass) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  return dialogReady && panelReady;
}

bool DialogWindow::Open() {
  if (!RegisterClasses() || !CreateFrame()) return false;
  CreateControls();
  RunLoadSteps();
  // The controls, contents and backdrops are complete by now, so the user does not see the dialog
  // being assembled.
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
  // WM_NCDESTROY clears window_, so the result is false if the dialog was destroyed while it was
  // being shown.
  return window_ != nullptr;
}

// The frame is sized from the system's real frame metrics, so that the
// client area is exactly the designed panel whatever the caption height.
bool DialogWindow::CreateFrame() {
  const SIZE frame = DesignedFrameSize();
  const int width = frame.cx;
  const int height = frame.cy;
  const dialog::Origin origin = dialog::CentredOrigin(
      GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width, height);
  // A popup that is not shown owns the dialog, because an owned window gets no taskbar button of
  // its own.
  owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module_, nullptr);
  // The last argument reaches DialogProc as the creation parameter of WM_NCCREATE, which is how
  // the window finds its object.
  window_ = CreateWindowExW(kFrameExStyle, kDialogClass, Wide(dialog::kDialogCaption), kFrameStyle,
                            origin.left, origin.top, width, height, owner_, nullptr, module_, this);
  if (!window_) return false;
  // Should the system's frame differ from what it reported, correct it.
  RECT client{};
  GetClientRect(window_, &client);
  // A client area 4 pixels too narrow gives dx 4: the frame grows by 4 and is centred anew at its
  // larger size.
  const int dx = dialog::kPanelWidth - client.right;
  const int dy = dialog::kPanelHeight - client.bottom;
  if (dx != 0 || dy != 0) {
    const dialog::Origin fixed = dialog::CentredOrigin(
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), width + dx, height + dy);
    SetWindowPos(window_, nullptr, fixed.left, fixed.top, width + dx, height + dy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(pictures_.bigIcon));
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(pictures_.smallIcon));
  return true;
}

void DialogWindow::CreateControls() {
  using dialog::ControlKind;
  // Creation order is also the order in which the Tab key visits the controls, so moving entries
  // in the table changes the keyboard path.
  for (const dialog::ControlLayout& layout : dialog::DialogControls()) {
    HWND parent = layout.container == dialog::Container::kWindow ? window_ : panel_;
    // The panel has to come before its contents in the table. Until it is created panel_ is null,
    // and anything meant to lie inside it is skipped.
    if (!parent) continue;
    // The header plates are part of the inner panel's image, not windows:
    // they take no input and have no caption, and a static of their own
    // would paint over the header text lying on it (statics draw with their
    // parent's clipping, not their own).
    if (layout.kind == ControlKind::kImage && !layout.Has(dialog::kClickable)) continue;
    const wchar_t* className = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    switch (layout.kind) {
      case ControlKind::kPanel:
        // The panel with this id holds other controls and needs a window procedure that passes on
        // their notices. Any other panel is an owner-drawn static, which DrawItem fills with the
        // thumbnail surface.
        if (layout.id == IDC_DLG_PANEL) {
          className = kPanelClass;
          style |= WS_CLIPCHILDREN;
          // WS_EX_CONTROLPARENT lets the Tab key go into the panel and reach the controls inside
          // it.
          exStyle = WS_EX_CLIENTEDGE | WS_EX_CONTROLPARENT;
        } else {
          style |= SS_OWNERDRAW;
        }
        break;
      case ControlKind::kButton:
        className = L"BUTTON";
        style |= BS_OWNERDRAW | WS_TABSTOP;
        break;
      case ControlKind::kLabel:
      case ControlKind::kImage:
        // Without SS_NOTIFY a static is transparent to the mouse and its clicks would go to the
        // window behind it, so ClickableProc would not see them.
        style |= SS_OWNERDRAW | (layout.Has(dialog::kClickable) ? SS_NOTIFY : 0);
        break;
      case ControlKind::kList:
        className = L"LISTBOX";
        // LBS_NOTIFY is what makes the list send LBN_SELCHANGE, on which the preview depends.
        // LBS_NOINTEGRALHEIGHT keeps the designed height instead of shrinking it to whole rows.
        style |= LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
        exStyle = WS_EX_CLIENTEDGE;
        break;
      case ControlKind::kVerticalBar:
        className = L"SCROLLBAR";
        style |= SBS_VERT | WS_TABSTOP;
        break;
      case ControlKind::kHorizontalBar:
        className = L"SCROLLBAR";
        style |= SBS_HORZ | WS_TABSTOP;
        break;
    }
    std::u16string caption(layout.caption);
    // Replaced before the window exists, so that a label sized to its text is measured with the
    // real address.
    if (layout.id == IDC_DLG_ADDRESS) caption = controller_.HomePage();
    // For a child window the menu parameter carries the control id, which comes back in
    // WM_COMMAND. Only the inner panel gets this object as its creation parameter, since only
    // PanelProc reads it.
    HWND control = CreateWindowExW(exStyle, className, Wide(caption), style, layout.x, layout.y,
                                   layout.width, layout.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(layout.id)), module_,
                                   layout.id == IDC_DLG_PANEL ? this : nullptr);
    if (!control) continue;
    controls_[layout.id] = control;
    // Stores a pointer into the layout table, so the table's entries must stay in place for as
    // long as the dialog is open.
    layouts_[control] = &layout;
    if (layout.id == IDC_DLG_PANEL) panel_ = control;
    SendMessageW(control, WM_SETFONT,
                 reinterpret_cast<WPARAM>(layout.Has(dialog::kUnderlined) ? fonts_.Underlined() : fonts_.Normal()),
                 FALSE);
    if (layout.Has(dialog::kSizesToText)) FitToText(control, layout);
    if (layout.Has(dialog::kClickable) &&
        (layout.kind == ControlKind::kLabel || layout.kind == ControlKind::kImage)) {
      // The old procedure is saved before the swap, because ClickableProc looks it up on each
      // message and would otherwise fall back to DefWindowProcW, which cannot draw a static.
      SetPropW(control, kOriginalProc, reinterpret_cast<HANDLE>(GetWindowLongPtrW(control, GWLP_WNDPROC)));
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClickableProc));
    }
  }
  for (const auto& [bar, range] : {std::pair{IDC_DLG_COUNT_BAR, dialog::kFadeCountBar},
                                   std::pair{IDC_DLG_SPEED_BAR, dialog::kFadeSpeedBar}}) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    // With a page size of 0 the thumb can reach nMax itself, so 10 positions are numbered 0 to 9.
    info.nMax = range.PositionCount() - 1;
    info.nPage = 0;
    info.nPos = range.PositionOf(range.designValue);
    if (HWND control = Control(bar)) SetScrollInfo(control, SB_CTL, &info, TRUE);
  }
}

void DialogWindow::FitToText(HWND control, const dialog::ControlLayout& layout) {
  const SIZE size = TextSize(WindowText(control), layout.Has(dialog::kUnderlined) ? fonts_.Underlined() : fonts_.Normal());
  // Only the size changes; the corner given by the layout stays where it is.
  SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The load steps that draw and place; the controls' contents come from the
// behaviour's Load.
void DialogWindow::RunLoadSteps() {
  if (HWND list = Control(IDC_DLG_LIST)) {
    HDC screen = GetDC(nullptr);
    const int dotsPerInch = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // At 96 dots per inch the second argument is 1440 / 96 = 15. The same 96 stands in when the
    // resolution cannot be read, which also keeps the division away from zero.
    const int extent = dialog::ListHorizontalExtent(dialog::FindControl(IDC_DLG_LIST)->width,
                                                    1440.0 / (dotsPerInch > 0 ? dotsPerInch : 96));
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent), 0);
  }
  RECT client{};
  GetClientRect(window_, &client);
  if (windowBackdrop_.Resize(client.right, client.bottom)) {
    dialog::TileBackground(pictures_.texture, windowBackdrop_, client.right, client.bottom);
  }
  if (panel_) {
    RECT inner{};
    GetClientRect(panel_, &inner);
    RECT outer{};
    GetWindowRect(panel_, &outer);
    if (panelBackdrop_.Resize(inner.right, inner.bottom)) {
      dialog::TileBackground(pictures_.texture, panelBackdrop_, outer.right - outer.left,
                             outer.bottom - outer.top);
    }
  }
  // Covers the ids IDC_DLG_HEADER0 + 1 to + 5. The plates have to follow the tiling, which would
  // otherwise be drawn over them.
  for (int plate = 1; plate <= 5; ++plate) LayPicture(IDC_DLG_HEADER0 + plate, pictures_.headerPlate);
  // Comes after the panel's backdrop has been sized, since LayPicture drops any picture while that
  // surface has no width.
  controller_.Load();
  if (thumbnail_.Resize(dialog::kThumbnailSide, dialog::kThumbnailSide)) {
    thumbnail_.Clear(PixelToColour(kThumbnailGrey));
    DrawRaisedEdge(thumbnail_.Dc(), thumbnail_.Width(), thumbnail_.Height());
    thumbnail_.Flush();
  }
  const dialog::ScreenPoint origin = controller_.AnimationOrigin();
  // The frame is still hidden here; the zoom runs toward the place where Open shows it afterwards.
  AnimateOpen(window_, static_cast<std::int16_t>(origin.x), static_cast<std::int16_t>(origin.y));
  SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
  PaintGradient();
}

void DialogWindow::PaintGradient() {
  // WM_SIZE can arrive while the frame is being created, before RunLoadSteps has given the
  // backdrop a size.
  if (windowBackdrop_.Width() == 0) return;
  dialog::PaintGradient(windowBackdrop_);
  // Only the surface has changed so far; the invalidation makes WM_PAINT copy it to the screen.
  // During creation window_ is still null, and a null handle would invalidate every window on the
  // desktop.
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

// Lays a stored picture into the inner panel's image where the image
// control lies, stretched to the control's size.
void DialogWindow::LayPicture(int id, const DibSurface& picture) {
  const dialog::ControlLayout* layout = dialog::FindControl(id);
  if (!layout || picture.Width() == 0 || panelBackdrop_.Width() == 0) return;
  const RECT place{layout->x, layout->y, layout->x + layout->width, layout->y + layout->height};
  StretchCopyColorOnColor(picture, {0, 0, picture.Width(), picture.Height()}, panelBackdrop_,
                          {place.left, place.top, place.right, place.bottom});
  // An image with a window of its own redraws itself from the changed backdrop. A header plate has
  // none, so the panel's area under it is repainted instead.
  if (HWND control = Control(id)) {
    InvalidateRect(control, nullptr, FALSE);
  } else if (panel_) {
    InvalidateRect(panel_, &place, FALSE);
  }
}

RECT DialogWindow::PlaceInContainer(HWND control) const {
  RECT place{};
  GetWindowRect(control, &place);
  // Converts both corners from screen to parent coordinates. With the parent's client corner at
  // (300, 200), a control at (320, 250) comes out at (20, 50), the place PaintBackdrop copies
  // from.
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

// Null when the id's window could not be created, when the id has no window, as with the header
// plates, and for every id once the frame is destroyed. Callers have to test the result.
HWND DialogWindow::Control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

// Messages can name windows outside the map, for example the frame itself in WM_SETCURSOR, so null
// is an ordinary answer here.
const dialog::ControlLayout* DialogWindow::LayoutOf(HWND control) const {
  const auto found = layouts_.find(control);
  return found == layouts_.end() ? nullptr : found->second;
}

bool DialogWindow::IsClickable(HWND control) const {
  const dialog::ControlLayout* layout = LayoutOf(control);
  return layout && layout->Has(dialog::kClickable);
}

void DialogWindow::RunModal() {
  // The WM_NCDESTROY handler clears window_ during a dispatch. Testing it before the next
  // GetMessageW keeps the loop from waiting for messages after the dialog has gone.
  while (window_) {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));  // for whoever runs the outer loop
      break;
    }
    // A negative result is a failed call, which leaves no valid message to dispatch.
    if (got < 0) break;
    Dispatch(message);
  }
}

void DialogWindow::Dispatch(MSG& message) {
  // IsDialogMessageW provides Tab and the other dialog keys. When it returns true it has already
  // processed the message, and dispatching it again would deliver it twice.
  if (window_ && IsDialogMessageW(window_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

// Defers an action to the message loop, so a control finishes its own notification before the
// controller opens a box or closes the dialog. The index travels in the message's last parameter;
// with no window left the action is dropped.
void DialogWindow::Post(Action action, int index) {
  if (window_) PostMessageW(window_, kActionMessage, static_cast<WPARAM>(action), index);
}

// Called when a posted action arrives. The index counts from 0 within the action's own group of
// controls; kPreview and kOpenHomePage do not use it.
void DialogWindow::RunAction(Action action, int index) {
  switch (action) {
    case Action::kCommand: controller_.Command(index); break;
    case Action::kToggleKind: controller_.ToggleKind(index); break;
    case Action::kChooseOrder: controller_.ChooseOrder(index); break;
    case Action::kPreview: controller_.Preview(); break;
    case Action::kOpenHomePage: controller_.OpenHomePage(); break;
  }
}

LRESULT CALLBACK DialogWindow::DialogProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    // Messages sent later during CreateWindowExW already find the object this way, although
    // window_ is assigned only when that call returns.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (message == WM_GETMINMAXINFO) {
    // Default handling goes first, so that the raised limits have the last word.
    DefWindowProcW(window, message, w, l);
    AllowTheDesignedSize(*reinterpret_cast<MINMAXINFO*>(l), window);
    return 0;
  }
  DialogWindow* self = FromWindow(window);
  if (!self) return DefWindowProcW(window, message, w, l);
  return self->HandleDialog(window, message, w, l);
}

LRESULT DialogWindow::HandleDialog(HWND window, UINT message, WPARAM w, LPARAM l) {
  LRESULT result = 0;
  if (HandleControlMessage(message, w, l, &result)) return result;
  switch (message) {
    case kActionMessage:
      RunAction(static_cast<Action>(w), static_cast<int>(l));
      return 0;
    case WM_ERASEBKGND:
      // Reports the background as erased, because WM_PAINT copies the backdrop over it and a
      // separate erase would flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (windowBackdrop_.Dc()) {
        BitBlt(dc, 0, 0, windowBackdrop_.Width(), windowBackdrop_.Height(), windowBackdrop_.Dc(), 0, 0,
               SRCCOPY);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE:
      // The frame has no sizing border, so the backdrop keeps the size RunLoadSteps gave it and
      // only its gradient is drawn again.
      PaintGradient();
      return 0;
    case WM_TIMER:
      if (w == kCountTimer) {
        ShowPendingCount();
        return 0;
      }
      return DefWindowProcW(window, message, w, l);
    case WM_CLOSE:
      // Default handling would destroy the window at once; here the request goes to the controller
      // instead.
      controller_.RequestClose();
      return 0;
    case WM_NCDESTROY:
      // This is the frame's last message and its children are already gone. The handles and maps
      // are cleared before the controller is told, so anything it calls back finds no window, and
      // a cleared window_ also ends RunModal.
      window_ = nullptr;
      panel_ = nullptr;
      controls_.clear();
      layouts_.clear();
      controller_.WindowGone();
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, w, l);
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

LRESULT CALLBACK DialogWindow::PanelProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(l);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  DialogWindow* self = FromWindow(window);
  if (!self) return DefWindowProcW(window, message, w, l);
  LRESULT result = 0;
  // Controls notify their direct parent, so those inside the panel report here rather than to the
  // frame. Both procedures share one handler.
  if (self->HandleControlMessage(message, w, l, &result)) return result;
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      const DibSurface& backdrop = self->panelBackdrop_;
      if (backdrop.Dc()) {
        BitBlt(dc, 0, 0, backdrop.Width(), backdrop.Height(), backdrop.Dc(), 0, 0, SRCCOPY);
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_NCDESTROY:
      // Later messages to this handle then get default handling instead of reaching the object.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, w, l);
    default:
      return DefWindowProcW(window, message, w, l);
  }
}

// Handles what controls send to their parent, for the frame and the panel alike. True means the
// message is done and *result holds the answer; false leaves *result untouched and the message to
// the caller.
bool DialogWindow::HandleControlMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(w);
      const int code = HIWORD(w);
      // Accepts the four ids from IDC_DLG_BUTTON0 on and passes the distance from the first, so
      // IDC_DLG_BUTTON0 + 2 becomes command 2.
      if (id >= IDC_DLG_BUTTON0 && id <= IDC_DLG_BUTTON0 + 3 && code == BN_CLICKED) {
        Post(Action::kCommand, id - IDC_DLG_BUTTON0);
        *result = 0;
        return true;
      }
      if (id == IDC_DLG_LIST && code == LBN_SELCHANGE) {
        Post(Action::kPreview);
        *result = 0;
        return true;
      }
      return false;
    }
    case WM_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      *result = TRUE;
      return true;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A null handle stands for a window's built-in scroll bar, not for a scroll bar control.
      if (l == 0) return false;
      Scroll(reinterpret_cast<HWND>(l), LOWORD(w));
      *result = 0;
      return true;
    case WM_SETCURSOR: {
      const int hit = LOWORD(l);
      // Default handling in a child offers this message to its parent first, with the child's
      // handle in w. Answering TRUE below keeps the child from setting its own cursor afterwards.
      if (IsClickable(reinterpret_cast<HWND>(w)) &&
          (hit == HTCLIENT || hit == HTVSCROLL || hit == HTHSCROLL)) {
        SetCursor(pictures_.pointer ? pictures_.pointer : LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
        *result = TRUE;
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

// Watches a clickable static without swallowing anything: after the dialog has looked at a
// message, it still goes on to the original procedure.
LRESULT CALLBACK DialogWindow::ClickableProc(HWND control, UINT message, WPARAM w, LPARAM l) {
  const auto original = reinterpret_cast<WNDPROC>(GetPropW(control, kOriginalProc));
  // The object pointer is stored on the frame, and the control may lie one level deeper in the
  // panel, hence the step to the root window.
  if (DialogWindow* self = FromWindow(GetAncestor(control, GA_ROOT))) {
    self->HandleClickable(control, message);
  }
  if (message == WM_NCDESTROY) {
    // A property has to be removed before its window is gone. The procedure was read from it at
    // the top, so it can still receive this last message below.
    RemovePropW(control, kOriginalProc);
    if (original) SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
  }
  return original ? CallWindowProcW(original, control, message, w, l)
                  : DefWindowProcW(control, message, w, l);
}

// Any mouse button: a switch or an option reacts when it goes down, the web
// address when it comes up.
void DialogWindow::HandleClickable(HWND control, UINT message) {
  const dialog::ControlLayout* layout = LayoutOf(control);
  if (!layout) return;
  const int id = layout->id;
  if (IsMouseDown(message)) {
    // A mark and the label beside it lead to the same index: a press on IDC_DLG_KIND_MARK0 + 3 or
    // on IDC_DLG_KIND_LABEL0 + 3 toggles kind 3.
    if (id >= IDC_DLG_KIND_MARK0 && id < IDC_DLG_KIND_MARK0 + 4) Post(Action::kToggleKind, id - IDC_DLG_KIND_MARK0);
    if (id >= IDC_DLG_KIND_LABEL0 && id < IDC_DLG_KIND_LABEL0 + 4) Post(Action::kToggleKind, id - IDC_DLG_KIND_LABEL0);
    if (id >= IDC_DLG_ORDER_MARK0 && id < IDC_DLG_ORDER_MARK0 + 2) Post(Action::kChooseOrder, id - IDC_DLG_ORDER_MARK0);
    if (id >= IDC_DLG_ORDER_LABEL0 && id < IDC_DLG_ORDER_LABEL0 + 2) Post(Action::kChooseOrder, id - IDC_DLG_ORDER_LABEL0);
  } else if (IsMouseUp(message) && id == IDC_DLG_ADDRESS) {
    Post(Action::kOpenHomePage);
  }
}

void DialogWindow::DrawItem(const DRAWITEMSTRUCT& item) {
  const dialog::ControlLayout* layout = LayoutOf(item.hwndItem);
  if (!layout) return;
  const std::u16string text = WindowText(item.hwndItem);
  // Has to match the control's container, because PlaceInContainer returns coordinates in that
  // container and the wrong surface would show a different part of the picture.
  const DibSurface& backdrop =
      layout->container == dialog::Container::kWindow ? windowBackdrop_ : panelBackdrop_;
  switch (layout->kind) {
    case dialog::ControlKind::kButton:
      DrawCommandButton(item, pictures_.buttonFace, text, fonts_.Normal());
      break;
    case dialog::ControlKind::kLabel:
      DrawLabel(item.hDC, PlaceInContainer(item.hwndItem), backdrop, *layout, text,
                layout->Has(dialog::kUnderlined) ? fonts_.Underlined() : fonts_.Normal());
      break;
    case dialog::ControlKind::kImage:
      PaintBackdrop(item.hDC, PlaceInContainer(item.hwndItem), backdrop);
      break;
    case dialog::ControlKind::kPanel:
      if (thumbnail_.Dc()) {
        BitBlt(item.hDC, 0, 0, thumbnail_.Width(), thumbnail_.Height(), thumbnail_.Dc(), 0, 0, SRCCOPY);
      }
      break;
    default:
      break;
  }
}

void DialogWindow::Scroll(HWND bar, int code) {
  using dialog::BarAction;
  const dialog::Bar which =
      bar == Control(IDC_DLG_COUNT_BAR) ? dialog::Bar::kFadeCount : dialog::Bar::kFadeSpeed;
  // The choice above falls back to the speed bar for any handle that is not the count bar, so a
  // foreign bar must be turned away before it is used.
  if (bar != Control(IDC_DLG_COUNT_BAR) && bar != Control(IDC_DLG_SPEED_BAR)) return;
  const dialog::BarRange& range =
      which == dialog::Bar::kFadeCount ? dialog::kFadeCountBar : dialog::kFadeSpeedBar;
  const int value = BarValue(which);
  std::optional<BarAction> action;
  switch (code) {
    case SB_LINEUP: action = BarAction::kLineTowardStart; break;
    case SB_LINEDOWN: action = BarAction::kLineTowardEnd; break;
    case SB_PAGEUP: action = BarAction::kPageTowardStart; break;
    case SB_PAGEDOWN: action = BarAction::kPageTowardEnd; break;
    case SB_TOP: action = BarAction::kToStart; break;
    case SB_BOTTOM: action = BarAction::kToEnd; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      // SIF_TRACKPOS gives the full 32-bit position of the dragged thumb; the scroll message
      // itself carries only 16 bits.
      info.fMask = SIF_TRACKPOS;
      if (!GetScrollInfo(bar, SB_CTL, &info)) return;
      SetBarValue(which, range.ValueAt(info.nTrackPos));
      // The value counts as changed when the thumb is let go.
      if (code == SB_THUMBPOSITION) controller_.BarChanged(which);
      return;
    }
    default:
      return;
  }
  const int next = dialog::ValueAfter(range, value, *action);
  // A step that leaves the value unchanged is not reported to the controller as a change.
  if (next == value) return;
  SetBarValue(which, next);
  controller_.BarChanged(which);
}

}  // namespace glyph::win32
