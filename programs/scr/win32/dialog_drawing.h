#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "scr/dialog/dialog_layout.h"
#include "platform/win32/dib_surface.h"

namespace glyph::win32 {

// The drawing of the dialog's decorated controls. Labels and images are
// transparent: each paints the part of its container's backdrop (texture or
// gradient, with the header plates and marks already laid on it) that lies
// under it, then its own text on top.

// Copies the backdrop under a control onto the control's DC. `place` is the
// control's rectangle in its container's client coordinates.
void PaintBackdrop(HDC dc, const RECT& place, const DibSurface& backdrop);

// A label: the backdrop, its border if it has one, then its text in the
// design's colour and alignment.
void DrawLabel(HDC dc, const RECT& place, const DibSurface& backdrop,
               const dialog::ControlLayout& layout, std::u16string_view text, HFONT font);

// A graphical command button: its face picture centred, the caption over it,
// a raised edge (sunken while pressed) and the focus frame.
void DrawCommandButton(const DRAWITEMSTRUCT& item, const DibSurface& face,
                       std::u16string_view caption, HFONT font);

// The raised edge along all four sides of a box's drawable area.
void DrawRaisedEdge(HDC dc, int width, int height);

// A window's caption text; empty for no window.
std::u16string WindowText(HWND window);

// The size a label takes to fit its text in the font.
SIZE TextSize(std::u16string_view text, HFONT font);

}  // namespace glyph::win32
