#include "art/glyph_tone_table.h"

#include <cmath>
#include <string>

#include "art/art_charset.h"

namespace glyph {

float MeasureInk(const Surface& surface) {
  const int width = surface.Width();
  const int height = surface.Height();
  if (width <= 0 || height <= 0) return 255.0f;
  long long white = 0;
  for (int y = 0; y < height; ++y) {
    const Pixel* row = surface.Row(y);
    for (int x = 0; x < width; ++x) white += (row[x] & 0x00FFFFFFu) == 0x00FFFFFFu;
  }
  const double pixels = static_cast<double>(width) * static_cast<double>(height);
  return static_cast<float>(static_cast<double>(white) / pixels * 255.0);
}

void GlyphToneTable::CalibrateGlyphs(TextTarget& cell) {
  toneMax = 0.0f;
  toneMin = 255.0f;
  const TextSize size = cell.font ? cell.font->Measure(u"A") : TextSize{};
  cell.surface.Resize(size.width, size.height);
  cell.background = kWhite;
  cell.ink = kBlack;
  for (int code = kFirstMeasuredCode; code <= 255; ++code) {
    const char16_t character = ArtCharacter(static_cast<std::uint8_t>(code));
    const std::u16string_view text(&character, 1);
    cell.surface.Clear(cell.background);
    if (cell.font) cell.font->Print(cell.surface, 0, 0, text, cell.ink, cell.background);
    cell.surface.Flush();
    const float tone = MeasureInk(cell.surface);
    glyphTone[code] = tone;
    fitsCell[code] = !cell.font || cell.font->Measure(text).width == size.width;
    if (!fitsCell[code]) continue;
    if (tone > toneMax) toneMax = tone;
    if (tone < toneMin) toneMin = tone;
  }
}

void GlyphToneTable::BuildToneTable() {
  for (int grey = 0; grey <= 255; ++grey) toneToGlyph[grey] = NearestGlyph(grey);
}

std::int32_t GlyphToneTable::NearestGlyph(std::int32_t grey) const {
  const double low = toneMin;
  const double high = toneMax;
  const float target = static_cast<float>(low + (high - low) * (grey / 255.0));
  // The unmeasured codes 0..30 hold tone 0.0 but print nothing visible, so
  // only measured codes compete; otherwise a measured full block (tone 0.0)
  // would lose the darkest greys to code 0. Codes too wide for the cell
  // would push the rest of their row out of place.
  double bestDistance = 255.0;
  std::int32_t best = kFirstMeasuredCode;
  for (int code = kFirstMeasuredCode; code <= 255; ++code) {
    if (!fitsCell[code]) continue;
    const double distance = std::fabs(static_cast<double>(glyphTone[code]) - target);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = code;
    }
  }
  return best;
}

}  // namespace glyph
