/*
 * Calibrates tone tables with CalibrateArtTones on a fake font whose ink counts are known, so the
 * glyph expected for a grey can be worked out by hand. The CP437 table is compared with the one
 * ArtRenderer builds, the ASCII table with its code range and tone limits, and the inverted table
 * with the plain one read backwards. KeepOnlyCodes is also tested alone, on tables filled in by
 * hand.
 */
#include "art/command/art_tones.h"

#include <gtest/gtest.h>

#include "art/art_renderer.h"
#include "base/memory_surface.h"
#include "support/fake_text.h"

namespace glyph::art {
namespace {

using glyph::testing::FakeTextService;

// A 2 x 4 cell: the block and shades ink 8, 6, 4 and 2 pixels, '#' 5, '+'
// 3, '.' 1; everything else (the space among them) none.
FakeTextService Fonts() {
  return FakeTextService(2, 4, {{u'█', 8}, {u'▓', 6}, {u'▒', 4}, {u'░', 2},
                                {u'#', 5}, {u'+', 3}, {u'.', 1}});
}

std::set<int> CodesUsed(const GlyphToneTable& t) {
  return std::set<int>(t.toneToGlyph.begin(), t.toneToGlyph.end());
}

TEST(ArtTonesTest, Cp437IsTheSaversOwnTable) {
  FakeTextService text = Fonts();
  const ArtTones art = CalibrateArtTones(text, u"Lucida Console", 4, Charset::kCp437, false);
  ASSERT_EQ(art.error, "");
  EXPECT_EQ(art.cellWidth, 2);
  EXPECT_EQ(art.cellHeight, 4);

  MemorySurface cell, resized;
  // The renderer is given its own text service and taken through font, glyph calibration and tone
  // table in that order, as an independent reference for the result above.
  ArtRenderer saver(cell, resized);
  FakeTextService saverText = Fonts();
  SetArtFont(saver.CharScan(), saverText, u"Lucida Console", 4);
  saver.CalibrateGlyphs();
  saver.BuildToneTable();
  EXPECT_EQ(art.tones.toneToGlyph, saver.Tones().toneToGlyph);
  EXPECT_EQ(art.tones.toneToGlyph[0], 0xDB);  // the full block
}

TEST(ArtTonesTest, AsciiUsesOnlyCodes32To126AndSpansTheirRange) {
  FakeTextService text = Fonts();
  const ArtTones art = CalibrateArtTones(text, u"Lucida Console", 4, Charset::kAscii, false);
  ASSERT_EQ(art.error, "");
  for (int code : CodesUsed(art.tones)) {
    EXPECT_GE(code, 32);
    EXPECT_LE(code, 126);
  }
  // The darkest ASCII character ('#', 5 of 8 inked) prints black, not the
  // ASCII character nearest to the block's tone 0.
  EXPECT_EQ(art.tones.toneToGlyph[0], '#');
  EXPECT_EQ(art.tones.toneToGlyph[255], ' ');
  EXPECT_EQ(CodesUsed(art.tones), (std::set<int>{' ', '#', '+', '.'}));
  // '#' inks 5 of 8 pixels and leaves 3 white, so the darkest tone is 255 * 3 / 8 = 95.625; the
  // space inks none and gives 255.
  EXPECT_FLOAT_EQ(art.tones.toneMin, 255.0f * 3 / 8);
  EXPECT_FLOAT_EQ(art.tones.toneMax, 255.0f);
}

TEST(ArtTonesTest, InvertedGreyPrintsWhatTheOppositeGreyWould) {
  FakeTextService text = Fonts(), plainText = Fonts();
  const ArtTones inverted = CalibrateArtTones(text, u"Lucida Console", 4, Charset::kCp437, true);
  const ArtTones plain = CalibrateArtTones(plainText, u"Lucida Console", 4, Charset::kCp437, false);
  // Grey 255 inverted must match plain grey 0, which is the full block.
  for (int g = 0; g < 256; ++g) {
    EXPECT_EQ(inverted.tones.toneToGlyph[g], plain.tones.toneToGlyph[255 - g]) << g;
  }
  EXPECT_EQ(inverted.tones.toneToGlyph[255], 0xDB);
}

TEST(ArtTonesTest, AFontWithoutCellOrWithoutFittingAsciiIsAnError) {
  FakeTextService noCell(0, 0, {});
  EXPECT_EQ(CalibrateArtTones(noCell, u"X", 4, Charset::kCp437, false).error,
            "the font gives no character cell");

  GlyphToneTable tones;
  // With all 95 codes of the range unfit there is nothing to keep, which KeepOnlyCodes reports by
  // returning false.
  for (int code = 32; code <= 126; ++code) tones.fitsCell[code] = false;
  EXPECT_FALSE(KeepOnlyCodes(tones, 32, 126));
}

TEST(ArtTonesTest, KeepOnlyCodesSkipsCodesThatDoNotFit) {
  GlyphToneTable tones;
  tones.glyphTone.fill(200.0f);
  tones.glyphTone['A'] = 10.0f;   // does not fit: never the minimum
  tones.fitsCell['A'] = false;
  tones.glyphTone['B'] = 50.0f;
  tones.glyphTone[0xDB] = 0.0f;   // outside the kept codes
  ASSERT_TRUE(KeepOnlyCodes(tones, 32, 126));
  // 'A' at 10 and 0xDB at 0 are both darker but do not count, so 'B' sets the minimum; the other
  // codes in the range stay at 200.
  EXPECT_EQ(tones.toneMin, 50.0f);
  EXPECT_EQ(tones.toneMax, 200.0f);
  // Codes outside the range are marked as not fitting, up to its very edge: 31 is the last one
  // below 32.
  EXPECT_FALSE(tones.fitsCell[0xDB]);
  EXPECT_FALSE(tones.fitsCell[31]);
  EXPECT_TRUE(tones.fitsCell['B']);
}

}  // namespace
}  // namespace glyph::art
