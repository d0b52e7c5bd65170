#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/colour.h"

namespace glyph::art {

// Art rows (byte codes joined by CR LF, as the engine gives them) as UTF-8
// text: every code becomes its art character (code page 437 in its graphic
// forms), and every row, the last one included, ends with LF, or CR LF when
// crlf is set. Empty art gives "".
std::string ArtToUtf8(std::string_view art, bool crlf);

// The xterm 256-colour palette's entry nearest to the colour, among its
// 6 x 6 x 6 cube (16..231) and its grey ramp (232..255).
int Xterm256Colour(Colour colour);

// The art as UTF-8 with each cell's glyph in its cell's colour (colours
// holds one per cell, row by row, as many as the art has cells): a
// foreground colour code (ESC [38;2;R;G;Bm, or ESC [38;5;Nm without
// truecolor) wherever the colour changes within a row, and a reset
// (ESC [0m) before every row's end, so that output cut off anywhere after
// a row never leaves the terminal coloured.
std::string ColourArtToUtf8(std::string_view art, const std::vector<Colour>& colours,
                            bool truecolor, bool crlf);

}  // namespace glyph::art
