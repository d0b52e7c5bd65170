#pragma once

namespace glyph::x11 {

// Opens /dev/null on any of descriptors 0, 1 and 2 that is closed, so that
// a write to standard error from any library cannot land in the X
// connection or a picture file that took the descriptor's number.
void ReopenClosedStandardStreams();

}  // namespace glyph::x11
