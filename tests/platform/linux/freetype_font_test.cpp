#include "platform/linux/freetype_font.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/memory_surface.h"

namespace glyph::linux_host {
namespace {

constexpr char kDejaVuMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// DejaVu Sans Mono at 4 points and 96 dpi: 5 pixels above the baseline and
// 2 below, whole pixels. With `fraction` 26.6 units taken off each, its
// metrics are fractions of a pixel (as a face not fitted to the pixel grid
// gives) while its glyphs stay as they are.
std::unique_ptr<FreeTypeFont> ArtFont(const std::shared_ptr<FreeTypeLibrary>& library,
                                      FT_Pos fraction) {
  FT_Face face = library->OpenFace(kDejaVuMono, 0);
  if (!face || FT_Set_Char_Size(face, 0, 4 * 64, 96, 96) != 0) return nullptr;
  face->size->metrics.ascender -= fraction;
  face->size->metrics.descender += fraction;
  return std::make_unique<FreeTypeFont>(library, face, u"DejaVu Sans Mono", 4, TextQuality::Crisp);
}

MemorySurface Printed(const Font& font, const std::u16string& text) {
  const TextSize size = font.Measure(text);
  MemorySurface s(size.width, size.height);
  s.Clear(kWhite);
  font.Print(s, 0, 0, text, kBlack, kWhite);
  return s;
}

TEST(FreeTypeFontTest, MetricsInFractionsOfAPixelAreRoundedUpSoThatNoGlyphLosesARow) {
  const std::shared_ptr<FreeTypeLibrary> library = FreeTypeLibrary::Create();
  ASSERT_TRUE(library);
  const std::unique_ptr<FreeTypeFont> whole = ArtFont(library, 0);
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->LineHeight(), 7);
  // 4.25 pixels up and 1.25 down take the same 5 and 2 whole rows.
  const std::unique_ptr<FreeTypeFont> fractional = ArtFont(library, 48);
  ASSERT_TRUE(fractional);
  EXPECT_EQ(fractional->LineHeight(), 7);
  // The full block reaches from the top of the cell to its bottom, and
  // every character prints the pixels it prints in whole-pixel metrics.
  for (const std::u16string text : {u"\u2588", u"\u00c9g", u"|", u"\u2580\u2584"}) {
    const MemorySurface expected = Printed(*whole, text);
    const MemorySurface got = Printed(*fractional, text);
    ASSERT_EQ(got.Height(), expected.Height());
    ASSERT_EQ(got.Width(), expected.Width());
    for (int y = 0; y < got.Height(); ++y) {
      for (int x = 0; x < got.Width(); ++x) {
        EXPECT_EQ(got.Row(y)[x], expected.Row(y)[x]) << "at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace glyph::linux_host
