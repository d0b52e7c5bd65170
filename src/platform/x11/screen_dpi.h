#pragma once

// Xlib's own name for the connection, without the macros of its header.
typedef struct _XDisplay Display;

namespace glyph::x11 {

// The dots per inch the art font is sized at when nothing says otherwise.
inline constexpr int kDefaultDotsPerInch = 96;

// The resolution the desktop asks text to be drawn at: Xft.dpi in the
// server's resource database, which desktops set for their scaling (the
// screen's millimetres, which servers often make up, are not used).
// kDefaultDotsPerInch when it is not set or not a sensible number.
int ScreenDotsPerInch(Display* display);

// The same, from the text of a resource database (RESOURCE_MANAGER's
// value); null is an empty one.
int DotsPerInchFromResources(const char* resources);

}  // namespace glyph::x11
