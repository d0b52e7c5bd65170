#include "art/reading_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "art/picture_art.h"
#include "base/raster.h"

namespace glyph {
namespace {

// The luminance of a pixel (Rec. 601 weights, as a screen's grey is
// judged), 0..255.
int LumaOf(Pixel p) {
  const int r = static_cast<int>(p >> 16 & 0xFF);
  const int g = static_cast<int>(p >> 8 & 0xFF);
  const int b = static_cast<int>(p & 0xFF);
  return (77 * r + 150 * g + 29 * b + 128) >> 8;
}

// A cell whose parts' greys spread less than this is flat: its nearest
// tone is its glyph, and no edge can be told in it. Any spread at all is
// matched by shape: the quality bench's structure score rises with every
// step down to this (0.71 at a spread of 24, 0.74 at 8, 0.76 at 1, light
// terminal, 100 columns), at about 2 % more time.
constexpr int kFlatSpread = 1;

// What each grey level of the picture becomes: the stretched (and for
// light ink, reversed) level, and the glyph tone it aims at.
struct GreyMapping {
  std::array<std::uint8_t, 256> level{};
  std::array<float, 256> tone{};
  std::array<std::uint8_t, 256> shown{};  // the stretched grey, not reversed
};

GreyMapping MappingFor(const Surface& parts, const ReadingGlyphs& glyphs,
                       const ReadingArtStyle& style) {
  GreyMapping mapping;
  GreyRange range;
  if (style.stretchGreys) range = RobustGreyRange(parts);
  // A picture of one grey has no range to spread: it keeps its grey.
  if (range.high - range.low < 2) range = GreyRange{};
  const double low = glyphs.ToneMin();
  const double high = glyphs.ToneMax();
  for (int grey = 0; grey < 256; ++grey) {
    const double spread = (grey - range.low) * 255.0 / (range.high - range.low);
    int level = static_cast<int>(std::lround(std::clamp(spread, 0.0, 255.0)));
    mapping.shown[grey] = static_cast<std::uint8_t>(level);
    if (style.lightInk) level = 255 - level;
    mapping.level[grey] = static_cast<std::uint8_t>(level);
    mapping.tone[grey] = static_cast<float>(low + (high - low) * level / 255.0);
  }
  return mapping;
}

// The ink that makes a cell printed with a glyph of this tone show the
// cell's colour, brightened or darkened to the grey the glyph stands for
// (so colour keeps the stretched range): on paper p with ink share s, the
// cell shows p (1 - s) + ink s. A grey picture gets black (or white) ink,
// as without colour.
Colour InkFor(Colour mean, const GreyMapping& mapping, float tone, bool lightInk) {
  const int r = static_cast<int>(mean & 0xFF), g = static_cast<int>(mean >> 8 & 0xFF),
            b = static_cast<int>(mean >> 16 & 0xFF);
  const int luma = LumaOf(ColourToPixel(mean));
  const double shown = mapping.shown[luma];
  const double scale = luma > 0 ? shown / luma : 0.0;
  const double share = 1.0 - tone / 255.0;
  const double paper = lightInk ? 0.0 : 255.0;
  const auto ink = [&](int channel) {
    const double target = luma > 0 ? channel * scale : shown;
    const double wanted = share > 1.0 / 255 ? (target - paper * (1.0 - share)) / share : target;
    return static_cast<int>(std::lround(std::clamp(wanted, 0.0, 255.0)));
  };
  return MakeColour(ink(r), ink(g), ink(b));
}

Colour MeanColour(const std::array<Pixel, kShapeParts>& pixels) {
  int r = 0, g = 0, b = 0;
  for (const Pixel p : pixels) {
    r += static_cast<int>(p >> 16 & 0xFF);
    g += static_cast<int>(p >> 8 & 0xFF);
    b += static_cast<int>(p & 0xFF);
  }
  constexpr int half = kShapeParts / 2;
  return MakeColour((r + half) / kShapeParts, (g + half) / kShapeParts, (b + half) / kShapeParts);
}

}  // namespace

GreyRange RobustGreyRange(const Surface& picture) {
  std::array<long long, 256> counts{};
  long long total = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    const Pixel* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) ++counts[LumaOf(row[x])];
    total += picture.Width();
  }
  if (total <= 0) return {};
  const long long tail = total / 100;
  GreyRange range{0, 255};
  long long seen = 0;
  while (range.low < 255 && seen + counts[range.low] <= tail) seen += counts[range.low++];
  seen = 0;
  while (range.high > range.low && seen + counts[range.high] <= tail) {
    seen += counts[range.high--];
  }
  return range;
}

namespace {

// The art of `parts`, partColumns x partRows pixels per cell (the parts'
// own, or 1 x 1: every part of a cell the same).
std::string ArtOfParts(const Surface& parts, int partColumns, int partRows,
                       const ReadingGlyphs& glyphs, const ReadingArtStyle& style,
                       std::vector<Colour>* cellColours) {
  const int columns = parts.Width() / partColumns;
  const int rows = parts.Height() / partRows;
  if (cellColours) cellColours->clear();
  if (columns <= 0 || rows <= 0) return {};
  const GreyMapping mapping = MappingFor(parts, glyphs, style);
  if (cellColours) cellColours->reserve(static_cast<std::size_t>(columns) * rows);
  std::string art;
  art.reserve(static_cast<std::size_t>(columns + 2) * rows);
  std::array<Pixel, kShapeParts> pixels{};
  GlyphShape target{};
  if (partColumns == 1 && partRows == 1 && !cellColours) {
    // One pixel per cell: its tone alone, one table lookup per cell.
    for (int row = 0; row < rows; ++row) {
      if (row > 0) art += "\r\n";
      const Pixel* line = parts.Row(row);
      for (int column = 0; column < columns; ++column) {
        art += static_cast<char>(glyphs.NearestByTone(mapping.level[LumaOf(line[column])]));
      }
    }
    return art;
  }
  std::array<const Pixel*, kShapeRows> lines{};
  for (int row = 0; row < rows; ++row) {
    if (row > 0) art += "\r\n";
    for (int py = 0; py < kShapeRows; ++py) {
      lines[py] = parts.Row(row * partRows + py * partRows / kShapeRows);
    }
    for (int column = 0; column < columns; ++column) {
      int sum = 0, lowest = 255, highest = 0;
      for (int py = 0; py < kShapeRows; ++py) {
        const Pixel* line = lines[py] + column * partColumns;
        for (int px = 0; px < kShapeColumns; ++px) {
          const int part = py * kShapeColumns + px;
          const Pixel pixel = line[px * partColumns / kShapeColumns];
          pixels[part] = pixel;
          const int grey = LumaOf(pixel);
          const int level = mapping.level[grey];
          sum += level;
          lowest = std::min(lowest, level);
          highest = std::max(highest, level);
          target[part] = mapping.tone[grey];
        }
      }
      const bool flat = !style.followEdges || highest - lowest < kFlatSpread;
      const int meanLevel = (sum + kShapeParts / 2) / kShapeParts;
      const std::uint8_t code =
          flat ? glyphs.NearestByTone(meanLevel) : glyphs.NearestByShape(target);
      art += static_cast<char>(code);
      if (cellColours) {
        cellColours->push_back(
            InkFor(MeanColour(pixels), mapping, glyphs.ToneOfCode(code), style.lightInk));
      }
    }
  }
  return art;
}

}  // namespace

std::string ReadingArtOfParts(const Surface& parts, const ReadingGlyphs& glyphs,
                              const ReadingArtStyle& style, std::vector<Colour>* cellColours) {
  return ArtOfParts(parts, kShapeColumns, kShapeRows, glyphs, style, cellColours);
}

std::string ReadingPictureArt(const Surface& original, int columns, int rows,
                              const ReadingGlyphs& glyphs, const ReadingArtStyle& style,
                              Surface& parts, std::vector<Colour>* cellColours) {
  if (cellColours) cellColours->clear();
  int sourceHeight = original.Height();
  if (rows > kMaxArtRows) {
    sourceHeight =
        static_cast<int>(std::lround(static_cast<double>(original.Height()) * kMaxArtRows / rows));
    rows = kMaxArtRows;
  }
  // Parts are made of the picture's own pixels only: a picture with fewer
  // pixels across than the cells have parts gives one pixel per cell, whose
  // parts would only repeat it, and is matched by tone.
  const bool partPixels = original.Width() >= columns * kShapeColumns;
  const int partColumns = partPixels ? kShapeColumns : 1;
  const int partRows = partPixels ? kShapeRows : 1;
  if (columns <= 0 || rows <= 0 || columns > (1 << 20) / kShapeColumns || original.Width() <= 0 ||
      original.Height() <= 0 || !parts.Resize(columns * partColumns, rows * partRows) ||
      parts.Width() <= 0) {
    parts.Resize(0, 0);
    return {};
  }
  StretchCopyAveraged(original, Rect{0, 0, original.Width(), sourceHeight}, parts,
                      Rect{0, 0, parts.Width(), parts.Height()});
  return ArtOfParts(parts, partColumns, partRows, glyphs, style, cellColours);
}

int RowsForColumns(PictureSize picture, int columns, int cellWidth, int cellHeight) {
  if (picture.width <= 0 || picture.height <= 0 || columns <= 0 || cellWidth <= 0 ||
      cellHeight <= 0) {
    return 0;
  }
  const double rows = static_cast<double>(picture.height) * columns * cellWidth /
                      (static_cast<double>(picture.width) * cellHeight);
  return static_cast<int>(std::clamp(std::lround(rows), 1L, 1L << 30));
}

int ColumnsForRows(PictureSize picture, int rows, int cellWidth, int cellHeight) {
  if (picture.width <= 0 || picture.height <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0) {
    return 0;
  }
  const double columns = static_cast<double>(picture.width) * rows * cellHeight /
                         (static_cast<double>(picture.height) * cellWidth);
  return static_cast<int>(std::clamp(std::lround(columns), 1L, 1L << 30));
}

}  // namespace glyph
