/*
 * Checks how glyphs are measured from a font and then chosen for a grey or for a cell's parts.
 * Each test but the last measures the drawn block shapes first, since the searches work on the
 * measured list. Expected glyphs are written as characters and turned into codes, and a chosen
 * code is looked up again to compare its tone or shape. The last test gives the measuring a font
 * with no cell size.
 */
#include "art/reading_glyphs.h"

#include <gtest/gtest.h>

#include <random>

#include "art/art_charset.h"
#include "base/memory_surface.h"
#include "shape_font.h"

namespace glyph {
namespace {

using testing::BlockShapes;
using testing::ShapeFont;

// Searches the character table backwards, from character to code; the lowest code wins if several
// share a character. A character without a code fails the test and yields 0.
std::uint8_t CodeOf(char16_t c) {
  for (int code = 0; code < 256; ++code) {
    if (ArtCharacter(static_cast<std::uint8_t>(code)) == c) return static_cast<std::uint8_t>(code);
  }
  ADD_FAILURE() << "no code for the character";
  return 0;
}

ReadingGlyphs Measured(int width = 8, int height = 16) {
  ShapeFont font(width, height, BlockShapes());
  MemorySurface cell;
  ReadingGlyphs glyphs;
  // This check does not stop the test, so after a failed measurement the caller still gets the
  // glyphs, and its own checks run on them.
  EXPECT_TRUE(glyphs.Measure(font, cell, 31, 255));
  return glyphs;
}

// The reference points into the given glyphs, so they must outlive it. A code that was not
// measured fails the test and falls back to the first glyph, which needs a list that is not empty.
const ReadingGlyph& GlyphOf(const ReadingGlyphs& glyphs, std::uint8_t code) {
  for (const ReadingGlyph& g : glyphs.Glyphs()) {
    if (g.code == code) return g;
  }
  ADD_FAILURE() << "code " << int(code) << " not measured";
  return glyphs.Glyphs().front();
}

TEST(ReadingGlyphs, MeasuresOnlyTheGlyphsTheFaceHasInItsOwnCell) {
  const ReadingGlyphs glyphs = Measured(8, 16);
  EXPECT_EQ(glyphs.CellWidth(), 8);
  EXPECT_EQ(glyphs.CellHeight(), 16);
  // The font reports characters outside its shape table as missing, so the count equals the
  // table's size only if those are skipped.
  EXPECT_EQ(glyphs.Glyphs().size(), BlockShapes().size());
  EXPECT_FLOAT_EQ(GlyphOf(glyphs, CodeOf(u'█')).tone, 0.0f);
  EXPECT_FLOAT_EQ(GlyphOf(glyphs, CodeOf(u' ')).tone, 255.0f);
  EXPECT_FLOAT_EQ(GlyphOf(glyphs, CodeOf(u'▌')).tone, 127.5f);
  // The left half block: its left parts all ink, its right parts none.
  const GlyphShape& half = GlyphOf(glyphs, CodeOf(u'▌')).shape;
  // Parts run row by row, so a remainder of 0 marks the left column. The half block covers x below
  // 4 of 8, which is exactly that column.
  for (int part = 0; part < kShapeParts; ++part) {
    EXPECT_FLOAT_EQ(half[part], part % kShapeColumns == 0 ? 0.0f : 255.0f) << part;
  }
}

TEST(ReadingGlyphs, TheToneOrderIsMonotoneFromTheDarkestToTheLightest) {
  const ReadingGlyphs glyphs = Measured();
  EXPECT_EQ(glyphs.NearestByTone(0), CodeOf(u'█'));
  EXPECT_EQ(glyphs.NearestByTone(255), CodeOf(u' '));
  // Starts below the lowest tone, so that grey 0 passes the first comparison.
  float previous = -1.0f;
  for (int grey = 0; grey < 256; ++grey) {
    const float tone = GlyphOf(glyphs, glyphs.NearestByTone(grey)).tone;
    EXPECT_GE(tone, previous) << "grey " << grey;
    previous = tone;
  }
  for (std::size_t i = 1; i < glyphs.Glyphs().size(); ++i) {
    EXPECT_LE(glyphs.Glyphs()[i - 1].tone, glyphs.Glyphs()[i].tone);
  }
}

// A cell's parts as target tones, row by row.
GlyphShape Parts(std::initializer_list<float> tones) {
  // Parts not listed stay 0, which is full ink; a list longer than the shape would be copied past
  // its end.
  GlyphShape shape{};
  std::copy(tones.begin(), tones.end(), shape.begin());
  return shape;
}

TEST(ReadingGlyphs, TheShapeMatcherPicksAnEdgeGlyphForAHalfDarkCellAndAFlatOneForAFlatCell) {
  const ReadingGlyphs glyphs = Measured();
  struct Case {
    const char* what;
    GlyphShape target;
    char16_t expected;
  } cases[] = {
      {"dark left half", Parts({0, 255, 0, 255, 0, 255, 0, 255}), u'▌'},
      {"dark right half", Parts({255, 0, 255, 0, 255, 0, 255, 0}), u'▐'},
      {"dark top half", Parts({0, 0, 0, 0, 255, 255, 255, 255}), u'▀'},
      {"dark bottom half, not quite black", Parts({250, 250, 250, 250, 20, 20, 20, 20}), u'▄'},
      {"flat mid grey", Parts({128, 128, 128, 128, 128, 128, 128, 128}), u'▒'},
      {"flat black", Parts({0, 0, 0, 0, 0, 0, 0, 0}), u'█'},
      {"flat white", Parts({255, 255, 255, 255, 255, 255, 255, 255}), u' '},
  };
  // The nearest shape need not match exactly: for the bottom half, 250 against 255 and 20 against
  // 0 cost 4 * 25 + 4 * 400 = 1700 in squared differences, far less than any other block shape.
  for (const Case& c : cases) {
    EXPECT_EQ(glyphs.NearestByShape(c.target), CodeOf(c.expected)) << c.what;
  }
}

// The search stops early; it must still find what trying every glyph finds.
TEST(ReadingGlyphs, TheShapeSearchFindsTheBestOfAllGlyphs) {
  const ReadingGlyphs glyphs = Measured();
  // The fixed seed gives the same targets on each run, so a failing round can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> tone(0.0f, 255.0f);
  for (int round = 0; round < 500; ++round) {
    GlyphShape target{};
    for (float& t : target) t = tone(random);
    float best = 1e30f;
    for (const ReadingGlyph& g : glyphs.Glyphs()) {
      float cost = 0;
      for (int i = 0; i < kShapeParts; ++i)
        cost += (target[i] - g.shape[i]) * (target[i] - g.shape[i]);
      best = std::min(best, cost);
    }
    // Costs are compared rather than codes, because two glyphs may be equally near and either is
    // then a right answer.
    const ReadingGlyph& chosen = GlyphOf(glyphs, glyphs.NearestByShape(target));
    float cost = 0;
    for (int i = 0; i < kShapeParts; ++i) {
      cost += (target[i] - chosen.shape[i]) * (target[i] - chosen.shape[i]);
    }
    EXPECT_FLOAT_EQ(cost, best) << "round " << round;
  }
}

TEST(ReadingGlyphs, AFontWithoutACellMeasuresNothing) {
  ShapeFont font(0, 0, BlockShapes());
  MemorySurface cell;
  ReadingGlyphs glyphs;
  EXPECT_FALSE(glyphs.Measure(font, cell, 31, 255));
  EXPECT_TRUE(glyphs.Glyphs().empty());
}

}  // namespace
}  // namespace glyph
