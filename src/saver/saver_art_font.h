#pragma once
#include <string_view>

namespace glyph {

// A font as the text service takes it: a face name (or a font file) and a
// size in points.
struct ArtFont {
  std::u16string_view face;
  int points = 0;
};

// The font every saver prints its art in, and the art command's default.
// The character count of a row, and so the look of the art, follows from
// this font's cell: change it and every program's art changes with it.
inline constexpr ArtFont kSaverArtFont{u"Lucida Console", 4};

}  // namespace glyph
