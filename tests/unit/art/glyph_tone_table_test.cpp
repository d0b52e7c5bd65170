#include "art/glyph_tone_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/memory_surface.h"
#include "art/art_charset.h"
#include "support/fake_text.h"

namespace glyph {
namespace {

using testing::FakeFont;

// Tone of a 2 x 4 cell of the fake font with n ink pixels.
float ToneOfInk(int n) { return 255.0f * static_cast<float>(8 - n) / 8.0f; }

// A table calibrated with a 2 x 4 fake font of the given ink counts.
GlyphToneTable Calibrated(std::map<char16_t, int> ink) {
  MemorySurface cellSurface;
  TextTarget cell(cellSurface);
  cell.font = std::make_shared<FakeFont>(2, 4, std::move(ink));
  GlyphToneTable tones;
  tones.CalibrateGlyphs(cell);
  tones.BuildToneTable();
  return tones;
}

TEST(MeasureInk, CountsOnlyPureWhiteAsPaper) {
  const struct {
    const char* name;
    Pixel paper;
    int whitePixels;  // of 8, the rest black
    float tone;
  } cases[] = {
      {"blank cell", 0x00FFFFFF, 8, 255.0f},
      {"all ink", 0x00FFFFFF, 0, 0.0f},
      {"three of eight white", 0x00FFFFFF, 3, 95.625f},
      {"near-white is ink", 0x00FFFEFF, 8, 0.0f},
      {"unused top byte is ignored", 0xFFFFFFFF, 8, 255.0f},
  };
  for (const auto& c : cases) {
    MemorySurface s(2, 4);
    for (int i = 0; i < 8; ++i) s.Row(i / 2)[i % 2] = i < c.whitePixels ? c.paper : 0;
    EXPECT_EQ(MeasureInk(s), c.tone) << c.name;
  }
}

TEST(MeasureInk, EmptySurfaceShowsNothing) {
  MemorySurface empty;
  EXPECT_EQ(MeasureInk(empty), 255.0f);
}

TEST(CalibrateGlyphs, MeasuresEachCodeInTheCellOfA) {
  MemorySurface cellSurface;
  TextTarget cell(cellSurface);
  cell.background = MakeColour(0, 0, 255);  // calibration must not keep these
  cell.ink = kWhite;
  cell.font = std::make_shared<FakeFont>(
      2, 4, std::map<char16_t, int>{{u'A', 3}, {u'█', 8}, {u'▼', 1}});
  GlyphToneTable tones;
  tones.CalibrateGlyphs(cell);

  EXPECT_EQ(cellSurface.Width(), 2);
  EXPECT_EQ(cellSurface.Height(), 4);
  EXPECT_EQ(tones.glyphTone['A'], ToneOfInk(3));
  EXPECT_EQ(tones.glyphTone[0xDB], 0.0f);      // the full block of the art's code page
  EXPECT_EQ(tones.glyphTone[31], ToneOfInk(1));  // 31 is measured too
  EXPECT_EQ(tones.glyphTone[' '], 255.0f);
  for (int code = 0; code < 31; ++code) EXPECT_EQ(tones.glyphTone[code], 0.0f) << code;
  EXPECT_EQ(tones.toneMin, 0.0f);
  EXPECT_EQ(tones.toneMax, 255.0f);
}

TEST(CalibrateGlyphs, StartsTheRangeAfresh) {
  // Fields start at zero; a blank font must still end with toneMin 255.
  GlyphToneTable tones = Calibrated({});
  EXPECT_EQ(tones.toneMin, 255.0f);
  EXPECT_EQ(tones.toneMax, 255.0f);
}

TEST(ToneTable, DarkestGreyPrintsDarkestMeasuredCharacter) {
  // The full block has tone 0.0, which the unmeasured codes 0..30 also
  // hold; they must never win, as they print nothing visible.
  const GlyphToneTable tones = Calibrated({{u'█', 8}, {u'A', 4}});
  EXPECT_EQ(tones.toneToGlyph[0], 0xDB);
  for (int grey = 0; grey <= 255; ++grey) {
    EXPECT_GE(tones.toneToGlyph[grey], GlyphToneTable::kFirstMeasuredCode) << grey;
  }
}

TEST(ToneTable, LowestCodeWinsTies) {
  // ▓ (0xB2) and █ (0xDB) are equally dark; '.' and ':' equally light;
  // ▼ (31) has ink, so the lightest grey goes to the space (32), the lowest
  // of the blank codes.
  const GlyphToneTable tones =
      Calibrated({{u'▓', 8}, {u'█', 8}, {u'.', 2}, {u':', 2}, {u'▼', 1}});
  EXPECT_EQ(tones.toneToGlyph[0], 0xB2);
  EXPECT_EQ(tones.toneToGlyph[255], ' ');
  const std::set<int> used(tones.toneToGlyph.begin(), tones.toneToGlyph.end());
  EXPECT_TRUE(used.count('.'));
  EXPECT_FALSE(used.count(':'));
  EXPECT_FALSE(used.count(0xDB));
  EXPECT_TRUE(used.count(31));
}

TEST(ToneTable, CharactersWiderThanTheCellAreNeverChosen) {
  // The font prints the full block and the half shade two cells wide:
  // measured in the cell they look darkest and mid-grey, but printed they
  // would push the rest of their row out of place.
  MemorySurface cellSurface;
  TextTarget cell(cellSurface);
  cell.font = std::make_shared<FakeFont>(
      2, 4, std::map<char16_t, int>{{u'█', 16}, {u'▒', 8}, {u'▓', 6}, {u'░', 2}}, u"Fake Mono",
      4, u"█▒");
  GlyphToneTable tones;
  tones.CalibrateGlyphs(cell);
  tones.BuildToneTable();
  EXPECT_EQ(tones.glyphTone[0xDB], 0.0f);
  EXPECT_EQ(tones.glyphTone[0xB1], ToneOfInk(4));
  EXPECT_FALSE(tones.fitsCell[0xDB]);
  EXPECT_FALSE(tones.fitsCell[0xB1]);
  EXPECT_TRUE(tones.fitsCell[0xB2]);
  EXPECT_EQ(tones.toneMin, ToneOfInk(6));  // the range spans what can be printed
  EXPECT_EQ(tones.toneToGlyph[0], 0xB2);
  for (int grey = 0; grey <= 255; ++grey) {
    EXPECT_NE(tones.toneToGlyph[grey], 0xDB) << grey;
    EXPECT_NE(tones.toneToGlyph[grey], 0xB1) << grey;
  }
}

TEST(ToneTable, FlatToneRangeGivesOneCode) {
  for (int ink : {0, 4}) {
    std::map<char16_t, int> sameInk;
    for (int code = 31; code <= 255; ++code) sameInk[ArtCharacter(code)] = ink;
    const GlyphToneTable tones = Calibrated(sameInk);
    EXPECT_EQ(tones.toneMin, tones.toneMax);
    for (int grey = 0; grey <= 255; ++grey) EXPECT_EQ(tones.toneToGlyph[grey], 31) << ink;
  }
}

TEST(NearestGlyph, GreysSpreadLinearlyOverTheMeasuredRange) {
  GlyphToneTable tones;
  for (int code = 31; code <= 255; ++code) tones.glyphTone[code] = 255.0f;
  tones.glyphTone[40] = 100.0f;
  tones.glyphTone[50] = 150.0f;
  tones.glyphTone[51] = 151.0f;
  tones.glyphTone[60] = 200.0f;
  tones.toneMin = 100.0f;
  tones.toneMax = 200.0f;
  const struct {
    int grey, code;
  } cases[] = {
      {0, 40},     // aims at toneMin
      {255, 60},   // aims at toneMax, not at the blanks
      {128, 50},   // 150.196: nearer 150 than 151
      {63, 40},    // 124.706: nearer 100 than 150
      {64, 50},    // 125.098: nearer 150 than 100
      {192, 51},   // 175.294: nearer 151 than 200
      {193, 60},   // 175.686: nearer 200 than 151
  };
  for (const auto& c : cases) EXPECT_EQ(tones.NearestGlyph(c.grey), c.code) << c.grey;
}

TEST(NearestGlyph, EqualDistanceGoesToTheLowerCode) {
  GlyphToneTable tones;
  for (int code = 31; code <= 255; ++code) tones.glyphTone[code] = 255.0f;
  tones.glyphTone[70] = 0.0f;
  tones.glyphTone[80] = 100.0f;
  tones.toneMin = 0.0f;
  tones.toneMax = 255.0f;
  EXPECT_EQ(tones.NearestGlyph(49), 70);
  EXPECT_EQ(tones.NearestGlyph(50), 70);  // 50 from both
  EXPECT_EQ(tones.NearestGlyph(51), 80);
}

}  // namespace
}  // namespace glyph
