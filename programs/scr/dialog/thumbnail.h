#pragma once
#include <string>

namespace glyph::dialog {

// The side of the square thumbnail box; the longer side of a preview gets it.
inline constexpr int kThumbnailSide = 100;

struct ThumbnailSize {
  int width = 0;
  int height = 0;
  bool operator==(const ThumbnailSize&) const = default;
};

// The thumbnail of a w x h picture: the longer side becomes 100 pixels (a
// small picture is enlarged), the other keeps the proportion, rounded half
// to even; a square one is 100 x 100. A side of zero or less gives 0 x 0.
ThumbnailSize ThumbnailSizeFor(int width, int height);

// The size text of the preview, such as "640 * 480".
std::u16string PreviewSizeText(int width, int height);

}  // namespace glyph::dialog
