#include "art/command/art_png.h"

#include <algorithm>
#include <vector>

#include "art/art_charset.h"
#include "art/command/png_writer.h"
#include "base/memory_surface.h"

namespace glyph::art {
namespace {

constexpr int kBandRows = 32;

std::vector<std::string_view> Rows(std::string_view art) {
  std::vector<std::string_view> rows;
  std::size_t start = 0;
  for (std::size_t at; (at = art.find("\r\n", start)) != std::string_view::npos; start = at + 2) {
    rows.push_back(art.substr(start, at - start));
  }
  rows.push_back(art.substr(start));
  return rows;
}

// Prints rows first..last (one past) of colour art into the band, each
// character in its own cell's ink.
void PrintCellByCell(Surface& band, const std::vector<std::string_view>& rows, int first, int last,
                     int columns, const ArtPrint& print) {
  const std::vector<Colour>& inks = *print.cellInks;
  for (int row = first; row < last; ++row) {
    const std::u16string text = ArtTextToUtf16(rows[row]);
    for (std::size_t column = 0; column < text.size(); ++column) {
      const std::size_t cell = static_cast<std::size_t>(row) * columns + column;
      print.font->Print(band, static_cast<int>(column) * print.cellWidth,
                        (row - first) * print.cellHeight, std::u16string_view(&text[column], 1),
                        cell < inks.size() ? inks[cell] : print.ink, print.background);
    }
  }
}

// Prints the art into the PNG that `open` starts on a writer, given the
// picture's width and height.
template <typename Open>
std::string PrintInto(std::string_view art, int columns, const ArtPrint& print, Open open) {
  if (art.empty() || !print.font || print.cellWidth <= 0 || print.cellHeight <= 0) {
    return "no art to print";
  }
  const std::vector<std::string_view> rows = Rows(art);
  const int rowCount = static_cast<int>(rows.size());
  const int width = columns * print.cellWidth;
  PngWriter png;
  if (!open(png, width, rowCount * print.cellHeight)) return png.Error();

  MemorySurface band;
  if (!band.Resize(width, (kBandRows + 2) * print.cellHeight)) return "out of memory";
  for (int first = 0; first < rowCount; first += kBandRows) {
    const int last = std::min(first + kBandRows, rowCount);  // one past
    // The band's text starts one row early (except at the top) and runs one
    // row late, so the rows kept are printed between their true neighbours.
    const int textFirst = std::max(first - 1, 0);
    const int textLast = std::min(last + 1, rowCount);
    const std::size_t from = rows[textFirst].data() - art.data();
    const std::size_t to = rows[textLast - 1].data() + rows[textLast - 1].size() - art.data();
    band.Clear(print.background);
    if (print.cellInks) {
      PrintCellByCell(band, rows, textFirst, textLast, columns, print);
    } else {
      print.font->Print(band, 0, 0, ArtTextToUtf16(art.substr(from, to - from)), print.ink,
                        print.background);
    }
    band.Flush();
    const int skip = (first - textFirst) * print.cellHeight;
    for (int y = 0; y < (last - first) * print.cellHeight; ++y) {
      if (!png.WriteRow(band.Row(skip + y))) return png.Error();
    }
  }
  if (!png.Finish()) return png.Error();
  return {};
}

}  // namespace

std::string WriteArtPng(const std::string& path, std::string_view art, int columns,
                        const ArtPrint& print) {
  return PrintInto(art, columns, print, [&](PngWriter& png, int width, int height) {
    return png.Open(path, width, height);
  });
}

std::string WriteArtPng(std::ostream& out, std::string_view art, int columns,
                        const ArtPrint& print) {
  return PrintInto(art, columns, print, [&](PngWriter& png, int width, int height) {
    return png.Open(out, width, height);
  });
}

}  // namespace glyph::art
