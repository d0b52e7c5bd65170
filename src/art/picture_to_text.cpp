#include "art/picture_to_text.h"

#include <array>
#include <cmath>

#include "art/pixel_grey.h"

namespace glyph {
namespace {

// The art code for each sum of a pixel's three colour bytes (0..765): the
// grey of that sum looked up in the tone table, so that a pixel costs one
// addition and one lookup.
std::array<char, 766> CodesBySum(const GlyphToneTable& tones) {
  std::array<char, 766> codes{};
  for (int sum = 0; sum < 766; ++sum) {
    codes[sum] = static_cast<char>(tones.toneToGlyph[GreyOfByteSum(sum)]);
  }
  return codes;
}

}  // namespace

std::string PictureToText(const Surface& surface, const GlyphToneTable& tones) {
  const int width = surface.Width();
  const int height = surface.Height();
  if (width <= 0 || height <= 0) return {};
  const std::array<char, 766> codes = CodesBySum(tones);
  const std::size_t rowLength = static_cast<std::size_t>(width);
  std::string art(rowLength * height + 2 * static_cast<std::size_t>(height - 1), '\0');
  char* out = art.data();
  for (int y = 0; y < height; ++y) {
    if (y > 0) {
      *out++ = '\r';
      *out++ = '\n';
    }
    const Pixel* row = surface.Row(y);
    for (int x = 0; x < width; ++x) {
      const Pixel p = row[x];
      *out++ = codes[(p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)];
    }
  }
  return art;
}

int ArtRows(int pictureWidth, int pictureHeight, int artColumns, int cellWidth, int cellHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || artColumns <= 0 || cellWidth <= 0 ||
      cellHeight <= 0) {
    return 0;
  }
  const double scale = static_cast<double>(pictureWidth) / artColumns;
  const double cellRatio = static_cast<double>(cellHeight) / cellWidth;
  const float rows = static_cast<float>(pictureHeight / scale / cellRatio);
  // Whole rows, nearest, halves to even (the default rounding mode).
  const double whole = std::nearbyint(static_cast<double>(rows));
  if (whole >= 2147483647.0) return 2147483647;
  return static_cast<int>(whole);
}

}  // namespace glyph
