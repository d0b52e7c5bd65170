#include "platform/linux/freetype_font.h"

#include FT_BITMAP_H

#include <algorithm>
#include <cstring>

#include "base/utf.h"

namespace glyph::linux_host {
namespace {

int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

Pixel Blend(Pixel ink, Pixel background, int coverage) {
  Pixel out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int i = static_cast<int>(ink >> shift & 0xFF);
    const int b = static_cast<int>(background >> shift & 0xFF);
    out |= static_cast<Pixel>((b * (255 - coverage) + i * coverage + 127) / 255) << shift;
  }
  return out;
}

// A glyph's row is a few pixels (3 in the art font on a 96 dpi screen):
// it is copied in whole blocks of four, which the compiler moves in
// registers, where a library call or a loop per row of every cell would
// take most of the printing. Up to three pixels past either end are read
// and written, so both rows need that much room after them.
constexpr int kCellSlack = 3;
void CopyCellRow(const Pixel* from, int count, Pixel* to) {
  for (int i = 0; i < count; i += 4) std::memcpy(to + i, from + i, 4 * sizeof(Pixel));
}

// The coverage (0..255) of bitmap pixel (x, y); monochrome bitmaps give 0
// or 255.
int CoverageAt(const FT_Bitmap& bitmap, int x, int y) {
  const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return row[x >> 3] & (0x80 >> (x & 7)) ? 255 : 0;
  const int greys = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 1;
  return row[x] * 255 / greys;
}

}  // namespace

std::vector<std::u32string> TextLines(std::u16string_view text) {
  std::vector<std::u32string> lines(1);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      lines.emplace_back();
      i += 2;
      continue;
    }
    const Utf16Character c = Utf16CharacterAt(text, i);
    i += c.length;
    lines.back() += IsSurrogate(c.codePoint) ? U'\uFFFD' : c.codePoint;
  }
  return lines;
}

FreeTypeFont::FreeTypeFont(std::shared_ptr<FreeTypeLibrary> library, FT_Face face,
                           std::u16string faceName, int points, TextQuality quality)
    : library_(std::move(library)),
      face_(face),
      faceName_(std::move(faceName)),
      points_(points),
      crisp_(quality == TextQuality::Crisp) {
  const FT_Size_Metrics& metrics = face_->size->metrics;
  ascent_ = std::max(0, CeilPixels(metrics.ascender));
  lineHeight_ = std::max(1, ascent_ + std::max(0, CeilPixels(-metrics.descender)));
}

FreeTypeFont::~FreeTypeFont() { library_->CloseFace(face_); }

FreeTypeFont::Glyph FreeTypeFont::Render(char32_t c) const {
  Glyph glyph;
  const FT_UInt index = FT_Get_Char_Index(face_, c);
  // Smooth text is hinted lightly, as Debian's desktops render it by
  // default (fontconfig's hintslight): what a terminal prints, and far
  // quicker to render than the fonts' own bytecode.
  const FT_Int32 flags = FT_LOAD_RENDER | (crisp_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
  if (FT_Load_Glyph(face_, index, flags) != 0) return glyph;
  const FT_GlyphSlot slot = face_->glyph;
  glyph.advance = std::max(0, static_cast<int>((slot->advance.x + 32) >> 6));
  glyph.coverage.assign(static_cast<std::size_t>(glyph.advance) * lineHeight_, 0);

  // Colour and packed-grey bitmaps (some bitmap fonts) become 8-bit grey.
  FT_Bitmap converted;
  FT_Bitmap_Init(&converted);
  const FT_Bitmap* bitmap = &slot->bitmap;
  if (bitmap->pixel_mode != FT_PIXEL_MODE_MONO && bitmap->pixel_mode != FT_PIXEL_MODE_GRAY) {
    if (FT_Bitmap_Convert(library_->Handle(), bitmap, &converted, 1) != 0) return glyph;
    bitmap = &converted;
  }
  const int left = slot->bitmap_left;
  const int top = ascent_ - slot->bitmap_top;
  for (int y = 0; y < static_cast<int>(bitmap->rows); ++y) {
    const int cy = top + y;
    if (cy < 0 || cy >= lineHeight_) continue;
    for (int x = 0; x < static_cast<int>(bitmap->width); ++x) {
      const int cx = left + x;
      if (cx < 0 || cx >= glyph.advance) continue;
      int coverage = CoverageAt(*bitmap, x, y);
      if (crisp_) coverage = coverage >= 128 ? 255 : 0;
      glyph.coverage[static_cast<std::size_t>(cy) * glyph.advance + cx] =
          static_cast<std::uint8_t>(coverage);
    }
  }
  FT_Bitmap_Done(library_->Handle(), &converted);
  return glyph;
}

FreeTypeFont::Glyph& FreeTypeFont::GlyphOf(char32_t c) const {
  std::uint32_t* slot;
  if (c < 0x10000) {
    std::unique_ptr<Page>& page = pages_[c >> 8];
    if (!page) page = std::make_unique<Page>(Page{});
    slot = &(*page)[c & 0xFF];
  } else {
    slot = &astral_[c];
  }
  if (*slot == 0) {
    glyphs_.push_back(Render(c));
    *slot = static_cast<std::uint32_t>(glyphs_.size());
  }
  return glyphs_[*slot - 1];
}

TextSize FreeTypeFont::Measure(std::u16string_view text) const {
  const std::vector<std::u32string> lines = TextLines(text);
  std::lock_guard lock(mutex_);
  int longest = 0;
  for (const std::u32string& line : lines) {
    int width = 0;
    for (char32_t c : line) width += GlyphOf(c).advance;
    longest = std::max(longest, width);
  }
  return {longest, lineHeight_ * static_cast<int>(lines.size())};
}

bool FreeTypeFont::HasGlyph(char16_t c) const {
  std::lock_guard lock(mutex_);
  return FT_Get_Char_Index(face_, c) != 0;
}

void FreeTypeFont::Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
                         Colour background) const {
  const std::vector<std::u32string> lines = TextLines(text);
  const Pixel inkPixel = ColourToPixel(ink);
  const Pixel backgroundPixel = ColourToPixel(background);
  std::lock_guard lock(mutex_);
  std::vector<const Glyph*> shapes;
  int top = y;
  for (const std::u32string& line : lines) {
    if (top >= target.Height()) break;
    if (top + lineHeight_ > 0) {
      shapes.clear();
      for (int left = x; left < target.Width() && shapes.size() < line.size();) {
        Glyph& glyph = GlyphOf(line[shapes.size()]);
        Paint(glyph, inkPixel, backgroundPixel);
        shapes.push_back(&glyph);
        left += glyph.advance;
      }
      DrawLine(shapes, target, x, top);
    }
    top += lineHeight_;
  }
}

void FreeTypeFont::Paint(Glyph& glyph, Pixel ink, Pixel background) {
  if (glyph.painted.size() == glyph.coverage.size() + kCellSlack && glyph.paintedInk == ink &&
      glyph.paintedBackground == background) {
    return;
  }
  glyph.painted.resize(glyph.coverage.size() + kCellSlack);
  for (std::size_t i = 0; i < glyph.coverage.size(); ++i) {
    glyph.painted[i] = Blend(ink, background, glyph.coverage[i]);
  }
  glyph.paintedInk = ink;
  glyph.paintedBackground = background;
}

// Row by row of the line: art is a hundred thousand cells a few pixels
// wide, so each row of the line is put together in a buffer that stays in
// the cache and then copied out whole. Stored straight into the target,
// a few pixels at a time, every row waited on memory for each line it
// touched.
void FreeTypeFont::DrawLine(const std::vector<const Glyph*>& shapes, Surface& target, int x,
                            int top) const {
  int right = x;
  for (const Glyph* glyph : shapes) right += glyph->advance;
  const int from = std::max(0, x);
  const int to = std::min(target.Width(), right);
  if (to <= from) return;
  std::vector<Pixel>& row = lineRow_;
  row.resize(static_cast<std::size_t>(right - x) + kCellSlack);
  const int y0 = std::max(0, -top);
  const int y1 = std::min(lineHeight_, target.Height() - top);
  for (int cy = y0; cy < y1; ++cy) {
    Pixel* out = row.data();
    for (const Glyph* glyph : shapes) {
      const Pixel* cells = glyph->painted.data() + static_cast<std::size_t>(cy) * glyph->advance;
      CopyCellRow(cells, glyph->advance, out);
      out += glyph->advance;
    }
    std::copy(row.data() + (from - x), row.data() + (to - x), target.Row(top + cy) + from);
  }
}

}  // namespace glyph::linux_host
