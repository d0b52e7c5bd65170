/*
 * Supplies text drawing without a platform: each character's code is hashed into an ink pattern,
 * so the same character looks the same on every print. Measure and Print split lines by the same
 * rule, only at a CR LF pair, and must stay in step.
 */
#include "bench/memory_font.h"

#include <algorithm>

namespace glyph::bench {
namespace {

// Bit i set: pixel i of the cell (reading order) is ink.
std::uint32_t InkPattern(char16_t c) {
  if (c == u' ' || c == u'\u00A0') return 0;
  std::uint32_t h = c * 2654435761u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // Keeps the low 18 bits, one for each pixel of the 3 x 6 cell.
  return h & ((1u << (MemoryFont::kCellWidth * MemoryFont::kCellHeight)) - 1);
}

}  // namespace

TextSize MemoryFont::Measure(std::u16string_view text) const {
  int lines = 1;
  std::size_t longest = 0, length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++lines, ++i, length = 0;
    } else {
      longest = std::max(longest, ++length);
    }
  }
  // "ab", CR LF, "c" gives 6 x 12; an empty text gives 0 x 6.
  return {kCellWidth * static_cast<int>(longest), kCellHeight * lines};
}

void MemoryFont::Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
                       Colour background) const {
  const Pixel inkPixel = ColourToPixel(ink), paper = ColourToPixel(background);
  int left = x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i, left = x, y += kCellHeight;
      continue;
    }
    const std::uint32_t pattern = InkPattern(text[i]);
    for (int row = 0; row < kCellHeight; ++row) {
      const int py = y + row;
      // Pixels outside the surface are skipped one by one, so a partly visible character is
      // clipped.
      if (py < 0 || py >= target.Height()) continue;
      Pixel* line = target.Row(py);
      for (int col = 0; col < kCellWidth; ++col) {
        const int px = left + col;
        if (px < 0 || px >= target.Width()) continue;
        // Row 2, column 1 tests bit 7.
        line[px] = pattern >> (row * kCellWidth + col) & 1 ? inkPixel : paper;
      }
    }
    left += kCellWidth;
  }
}

std::unique_ptr<Font> MemoryTextService::CreateFont(std::u16string_view, double, bool,
                                                    TextQuality) {
  return std::make_unique<MemoryFont>();
}

}  // namespace glyph::bench
