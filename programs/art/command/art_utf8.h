#pragma once
#include <string>
#include <string_view>

namespace glyph::art {

// Art rows (byte codes joined by CR LF, as the engine gives them) as UTF-8
// text: every code becomes its art character (code page 437 in its graphic
// forms), and every row, the last one included, ends with LF, or CR LF when
// crlf is set. Empty art gives "".
std::string ArtToUtf8(std::string_view art, bool crlf);

}  // namespace glyph::art
