#pragma once
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

// <windows.h> maps CreateFont to CreateFontA/W. Include it (or any header of
// this folder) before host/text.h in every Windows source so the interface's
// method is named the same way throughout a translation unit.

namespace glyph::win32 {

// A GDI font. Measuring and printing use the same HFONT, so what is measured
// is what is printed.
class GdiFont final : public Font {
 public:
  // Takes ownership of font. faceName is the face GDI really chose.
  GdiFont(HFONT font, std::u16string faceName, int points, int lineHeight);
  ~GdiFont() override;
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  std::u16string FaceName() const override { return faceName_; }
  int Points() const override { return points_; }
  TextSize Measure(std::u16string_view text) const override;
  // Draws straight into a DibSurface's DC; any other surface gets the text
  // through a temporary DIB copied into its memory.
  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override;

  // Prints onto any DC (a window's, a dialog's); CR LF starts a new line.
  void PrintOnDc(HDC dc, int x, int y, std::u16string_view text, Colour ink,
                 Colour background) const;
  HFONT Handle() const { return font_; }
  int LineHeight() const { return lineHeight_; }

 private:
  // The glyph indices of a line's characters; false when one of them has
  // no glyph of its own in the font (GDI then draws it by font linking).
  bool GlyphsOf(std::u16string_view line, std::vector<WORD>* glyphs) const;

  // A memory DC holding the font, for measuring.
  HDC measureDc_;
  // Per UTF-16 unit: 0 not looked up yet, kNoGlyph none, else glyph + 1.
  // Printing by glyph index skips GDI's own character lookup, which is a
  // third of the time of a screen of art.
  static constexpr std::uint32_t kNoGlyph = 0xFFFFFFFFu;
  mutable std::vector<std::uint32_t> glyphCache_;
  mutable std::vector<WORD> lineGlyphs_;
  HGDIOBJ measureDcFont_;
  HFONT font_;
  std::u16string faceName_;
  int points_;
  int lineHeight_;
};

// Character set to ask GDI for. Automatic picks the Japanese set for a face
// name written with non-ASCII characters (such as "ＭＳ Ｐゴシック") and the
// Western (ANSI) set otherwise.
enum class FontCharset { Automatic, Default, Japanese };

class GdiTextService final : public TextService {
 public:
  GdiTextService();
  ~GdiTextService() override;
  GdiTextService(const GdiTextService&) = delete;
  GdiTextService& operator=(const GdiTextService&) = delete;

  // The heights follow the primary monitor's DPI (the screen's LOGPIXELSY
  // where the system gives no monitor's own), with points rounded to
  // hundredths as the system does (9.75 points at 96 dpi gives -13).
  std::unique_ptr<Font> CreateFont(std::u16string_view face, double points, bool fixedPitch,
                                   TextQuality quality) override;
  std::unique_ptr<GdiFont> CreateGdiFont(std::u16string_view face, double points,
                                         bool fixedPitch, TextQuality quality,
                                         FontCharset charset = FontCharset::Automatic);
  // The LOGFONT height for a size in points at a given dots per inch.
  static int HeightForPoints(double points, int dotsPerInch);

 private:
  int dotsPerInch_;
};

}  // namespace glyph::win32
