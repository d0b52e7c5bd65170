#pragma once
#include <memory>
#include <string_view>

#include "base/colour.h"
#include "base/surface.h"
#include "platform/text.h"

namespace glyph {

// A surface that text is printed on, with the font and the colours it
// prints in. The measuring cell and the saver window are both one; the
// surface itself belongs to whoever made the target.
struct TextTarget {
  explicit TextTarget(Surface& s) : surface(s) {}
  Surface& surface;
  std::shared_ptr<const Font> font;  // none until SetArtFont gives one
  Colour background = kWhite;
  Colour ink = kBlack;
};

// Gives the target the font `name` at `points` points. The art font is
// fixed-pitch (a fixed-pitch substitute stands in when the face is missing)
// and printed crisp, pure ink on pure background, so that what the cell
// measured is exactly what the window prints.
void SetArtFont(TextTarget& target, TextService& text, std::u16string_view name, int points);

}  // namespace glyph
