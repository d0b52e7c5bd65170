/*
 * Measures how dark each printable code looks, as a whole and in parts, then picks the code that
 * best stands for a grey or a cell's part tones. Measure has to run first: it leaves the glyphs
 * sorted by tone, and BuildGreyTable derives the per-grey and per-code tables from them.
 * NearestByShape depends on the same order for its binary search and early stop.
 */
#include "art/reading_glyphs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "art/art_charset.h"

namespace glyph {
namespace {

// Adding 1 before the division rounds to the nearest; the three channels weigh alike, so their
// order is irrelevant.
int GreyOf(Pixel p) { return ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF) + 1) / 3; }

// The mean grey of the cell and of each of its parts. A part takes the
// pixels whose centres fall in it, so every pixel counts once.
ReadingGlyph MeasureCell(const Surface& cell) {
  ReadingGlyph glyph;
  const int width = cell.Width();
  const int height = cell.Height();
  std::array<double, kShapeParts> sums{};
  std::array<int, kShapeParts> counts{};
  double total = 0;
  for (int y = 0; y < height; ++y) {
    const Pixel* row = cell.Row(y);
    // The pixel's centre, y + 1/2, is scaled to parts with both sides doubled to stay in integers.
    // In a cell 18 high, y = 3 gives 28 / 36 = 0 and y = 4 gives 36 / 36 = 1.
    const int partRow = std::min(kShapeRows - 1, (2 * y + 1) * kShapeRows / (2 * height));
    for (int x = 0; x < width; ++x) {
      const int partColumn = std::min(kShapeColumns - 1, (2 * x + 1) * kShapeColumns / (2 * width));
      const int grey = GreyOf(row[x]);
      sums[partRow * kShapeColumns + partColumn] += grey;
      ++counts[partRow * kShapeColumns + partColumn];
      total += grey;
    }
  }
  glyph.tone = static_cast<float>(total / (static_cast<double>(width) * height));
  for (int i = 0; i < kShapeParts; ++i) {
    // A cell under 2 pixels wide or 4 high leaves parts without pixels; they take the whole cell's
    // tone instead of dividing by zero.
    glyph.shape[i] = counts[i] ? static_cast<float>(sums[i] / counts[i]) : glyph.tone;
  }
  return glyph;
}

}  // namespace

bool ReadingGlyphs::Measure(const Font& font, Surface& cell, int firstCode, int lastCode) {
  glyphs_.clear();
  const TextSize size = font.Measure(u"A");
  cellWidth_ = size.width;
  cellHeight_ = size.height;
  if (cellWidth_ <= 0 || cellHeight_ <= 0 || !cell.Resize(cellWidth_, cellHeight_)) return false;
  for (int code = std::max(firstCode, 0); code <= std::min(lastCode, 255); ++code) {
    const char16_t character = ArtCharacter(static_cast<std::uint8_t>(code));
    const std::u16string_view text(&character, 1);
    if (!font.HasGlyph(character) || font.Measure(text).width != cellWidth_) continue;
    cell.Clear(kWhite);
    font.Print(cell, 0, 0, text, kBlack, kWhite);
    cell.Flush();
    ReadingGlyph glyph = MeasureCell(cell);
    glyph.code = static_cast<std::uint8_t>(code);
    glyphs_.push_back(glyph);
  }
  // Codes were added in ascending order, so a stable sort keeps the lower code first among equal
  // tones.
  std::stable_sort(glyphs_.begin(), glyphs_.end(),
                   [](const ReadingGlyph& a, const ReadingGlyph& b) { return a.tone < b.tone; });
  BuildGreyTable();
  return !glyphs_.empty();
}

void ReadingGlyphs::BuildGreyTable() {
  toneByCode_.fill(255.0f);
  for (const ReadingGlyph& glyph : glyphs_) toneByCode_[glyph.code] = glyph.tone;
  byGrey_.fill(0x20);
  if (glyphs_.empty()) return;
  const double low = ToneMin();
  const double high = ToneMax();
  for (int grey = 0; grey < 256; ++grey) {
    // With tones from 100 to 255, grey 128 aims at about 177.8, slightly nearer to 255 than to
    // 100.
    const double target = low + (high - low) * grey / 255.0;
    double best = std::numeric_limits<double>::max();
    for (const ReadingGlyph& glyph : glyphs_) {
      const double distance = std::fabs(glyph.tone - target);
      if (distance < best || (distance == best && glyph.code < byGrey_[grey])) {
        best = distance;
        byGrey_[grey] = glyph.code;
      }
    }
  }
}

std::uint8_t ReadingGlyphs::NearestByShape(const GlyphShape& target) const {
  if (glyphs_.empty()) return 0x20;
  float mean = 0;
  for (const float t : target) mean += t;
  mean /= kShapeParts;
  // The squared difference splits into the means' part, kShapeParts x
  // (mean difference)^2, and the shapes' part; the first alone bounds it
  // from below, which lets the search stop early on either side.
  const auto first =
      std::lower_bound(glyphs_.begin(), glyphs_.end(), mean,
                       [](const ReadingGlyph& g, float tone) { return g.tone < tone; });
  float best = std::numeric_limits<float>::max();
  std::uint8_t bestCode = glyphs_.front().code;
  const auto consider = [&](const ReadingGlyph& glyph) {
    float cost = 0;
    for (int i = 0; i < kShapeParts; ++i) {
      const float d = target[i] - glyph.shape[i];
      cost += d * d;
    }
    if (cost < best || (cost == best && glyph.code < bestCode)) {
      best = cost;
      bestCode = glyph.code;
    }
  };
  // Up begins at the first glyph itself and down just below it, so no glyph is weighed twice.
  auto up = first;
  auto down = first;
  bool upOpen = true, downOpen = true;
  while (upOpen || downOpen) {
    if (upOpen) {
      if (up == glyphs_.end()) {
        upOpen = false;
      } else {
        const float d = up->tone - mean;
        // With best at 800, a tone 11 away costs at least 8 x 121 = 968, and those beyond it no
        // less, so this side closes. An equal bound stays open because a lower code may still win
        // the tie.
        if (kShapeParts * d * d > best) {
          upOpen = false;
        } else {
          consider(*up++);
        }
      }
    }
    if (downOpen) {
      if (down == glyphs_.begin()) {
        downOpen = false;
      } else {
        const float d = mean - std::prev(down)->tone;
        if (kShapeParts * d * d > best) {
          downOpen = false;
        } else {
          consider(*--down);
        }
      }
    }
  }
  return bestCode;
}

}  // namespace glyph
