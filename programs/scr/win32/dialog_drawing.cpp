/*
 * Paints the dialog's owner-drawn controls with GDI into a DC the caller supplies, and reads and
 * measures their texts. A label is built up in layers of backdrop, border and transparent text, so
 * the backdrop shows between the letters. Nothing is kept between calls: surfaces and fonts stay
 * the caller's, and a font selected into a DC is swapped out again before the function returns.
 */
#include "scr/win32/dialog_drawing.h"

#include <algorithm>

namespace glyph::win32 {

namespace {

const wchar_t* Wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

}  // namespace

void PaintBackdrop(HDC dc, const RECT& place, const DibSurface& backdrop) {
  if (!backdrop.Dc()) return;
  // The control's DC starts at the control's own corner, the backdrop at the container's: a label
  // at left 20, top 50 copies from (20, 50) to (0, 0).
  BitBlt(dc, 0, 0, place.right - place.left, place.bottom - place.top, backdrop.Dc(), place.left,
         place.top, SRCCOPY);
}

void DrawLabel(HDC dc, const RECT& place, const DibSurface& backdrop,
               const dialog::ControlLayout& layout, std::u16string_view text, HFONT font) {
  PaintBackdrop(dc, place, backdrop);
  RECT area{0, 0, place.right - place.left, place.bottom - place.top};
  if (layout.Has(dialog::kSingleBorder)) {
    // One pixel, so that a five-digit count fits the narrow counter.
    DrawEdge(dc, &area, BDR_SUNKENINNER, BF_RECT);
    // Keeps the text off the border. Text that is not right-aligned then starts at x 3, one pixel
    // for the border and two of margin.
    InflateRect(&area, -1, -1);
    if (!layout.Has(dialog::kRightAligned)) area.left += 2;
    area.top += 1;
  }
  // DT_NOPREFIX draws an ampersand in a folder name as itself instead of underlining the next
  // letter.
  UINT format = DT_NOPREFIX | DT_SINGLELINE | DT_TOP;
  if (layout.Has(dialog::kCentred)) {
    format |= DT_CENTER;
  } else if (layout.Has(dialog::kRightAligned)) {
    format |= DT_RIGHT;
  } else if (layout.Has(dialog::kSingleBorder)) {
    format |= DT_PATH_ELLIPSIS;  // a long folder keeps its drive and its name
  }
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, layout.Has(dialog::kWhiteText) ? RGB(255, 255, 255) : RGB(0, 0, 0));
  DrawTextW(dc, Wide(text), static_cast<int>(text.size()), &area, format);
  SelectObject(dc, previous);
}

void DrawCommandButton(const DRAWITEMSTRUCT& item, const DibSurface& face,
                       std::u16string_view caption, HFONT font) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  // An 80-pixel button with a 100-pixel face copies to x -10, which cuts ten pixels from either
  // side.
  if (face.Dc()) {
    // The face is larger than the buttons: its middle shows, clipped.
    BitBlt(dc, (width - face.Width()) / 2, (height - face.Height()) / 2, face.Width(), face.Height(),
           face.Dc(), 0, 0, SRCCOPY);
  }
  DrawEdge(dc, &area, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT text = area;
  if (pressed) OffsetRect(&text, 1, 1);
  HGDIOBJ previous = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : RGB(0, 0, 0));
  DrawTextW(dc, Wide(caption), static_cast<int>(caption.size()), &text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, previous);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = area;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void DrawRaisedEdge(HDC dc, int width, int height) {
  RECT area{0, 0, width, height};
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
}

std::u16string WindowText(HWND window) {
  if (!window) return {};
  const int length = GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length), u'\0');
  // The count includes the terminating null, which lands on the string's own terminator. The
  // reported length can exceed what is copied, so the text is cut to the real count afterwards.
  const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
  text.resize(static_cast<size_t>(std::max(copied, 0)));
  return text;
}

SIZE TextSize(std::u16string_view text, HFONT font) {
  SIZE size{0, 0};
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return size;
  HGDIOBJ previous = SelectObject(dc, font);
  // An empty text has no extent, so the font's line height is used and the result is 0 wide but
  // not 0 high.
  if (text.empty()) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    size.cy = metrics.tmHeight;
  } else {
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &size);
  }
  SelectObject(dc, previous);
  DeleteDC(dc);
  return size;
}

}  // namespace glyph::win32
