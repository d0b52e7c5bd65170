/*
 * Prints text with real GDI fonts and checks both the measurements and the resulting pixels. A
 * GdiTextService creates the font, Measure gives the size of a text, a surface is made from that
 * size, and Print draws into it; CountPixels then tells ink from paper. Cell sizes are measured in
 * each test that needs them and not written down, because they depend on the fonts and the
 * resolution of the system.
 */
#include "platform/win32/gdi_text.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "base/memory_surface.h"
#include "base/utf.h"
#include "platform/win32/dib_surface.h"

namespace glyph::win32 {
namespace {

std::unique_ptr<GdiFont> ArtFont(GdiTextService& text) {
  return text.CreateGdiFont(u"Lucida Console", 4, true, TextQuality::Crisp);
}

// Right and bottom are exclusive, so neighbouring rectangles share no pixel.
int CountPixels(const Surface& s, Colour c, Rect r) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += s.ColourAt(x, y) == static_cast<std::int32_t>(c);
  }
  return n;
}

TEST(GdiText, HeightsFollowTheSystemsRoundingOfPoints) {
  struct Case {
    double points;
    int dpi, height;
  } cases[] = {{4, 96, -5}, {9.75, 96, -13}, {9, 96, -12}, {12, 120, -20}, {9.75, 120, -16}};
  // The height is points times dpi over 72, rounded and negated: 4 at 96 gives 5.33 and so -5,
  // 9.75 at 120 gives 16.25 and so -16. To GDI a negative height means the character height
  // without the internal leading.
  for (const Case& c : cases) {
    EXPECT_EQ(GdiTextService::HeightForPoints(c.points, c.dpi), c.height) << c.points;
  }
}

TEST(GdiText, ArtFontHasANonEmptyFixedPitchCell) {
  GdiTextService text;
  auto font = ArtFont(text);
  const TextSize cell = font->Measure(u"A");
  EXPECT_GT(cell.width, 0);
  EXPECT_GT(cell.height, 0);
  // W and i would be the widest and narrowest letters in a proportional font, so equal widths show
  // a fixed pitch.
  EXPECT_EQ(font->Measure(u"W").width, cell.width);
  EXPECT_EQ(font->Measure(u"i").width, cell.width);
  EXPECT_EQ(font->Measure(u"AAAA").width, 4 * cell.width);
  EXPECT_FALSE(font->FaceName().empty());
  EXPECT_EQ(font->Points(), 4);
  std::printf("art font: %s, cell %d x %d\n", Utf16ToUtf8(font->FaceName()).c_str(), cell.width,
              cell.height);
}

TEST(GdiText, MeasureCountsLinesAtTheLinePitch) {
  GdiTextService text;
  auto font = ArtFont(text);
  const TextSize one = font->Measure(u"AB");
  const TextSize two = font->Measure(u"AB\r\nA");
  EXPECT_EQ(two.width, one.width);
  EXPECT_EQ(two.height, 2 * one.height);
  // A line break at the end opens one more, empty line, which counts: two lines of text and a
  // break measure three lines high.
  EXPECT_EQ(font->Measure(u"A\r\nABC\r\n").height, 3 * one.height);
  EXPECT_EQ(font->Measure(u"A\r\nABC").width, font->Measure(u"ABC").width);
}

TEST(GdiText, CrispPrintingIsPureInkOnPureBackground) {
  GdiTextService text;
  auto font = ArtFont(text);
  const TextSize cell = font->Measure(u"A");
  DibSurface s(cell.width, cell.height);
  s.Clear(kWhite);
  font->Print(s, 0, 0, u"@", kBlack, kWhite);
  const Rect all{0, 0, cell.width, cell.height};
  const int ink = CountPixels(s, kBlack, all), paper = CountPixels(s, kWhite, all);
  EXPECT_GT(ink, 0);
  EXPECT_GT(paper, 0);
  // The two counts must cover the whole cell. A smoothed edge would leave grey pixels that belong
  // to neither.
  EXPECT_EQ(ink + paper, cell.width * cell.height);
}

TEST(GdiText, ColoursArrivePerChannel) {
  GdiTextService text;
  auto font = text.CreateGdiFont(u"Lucida Console", 12, true, TextQuality::Crisp);
  // Swapping red and blue changes both colours, so a mix-up of channel order leaves the counts at
  // zero.
  const Colour ink = MakeColour(200, 10, 0), paper = MakeColour(0, 20, 250);
  const TextSize size = font->Measure(u"M");
  DibSurface s(size.width, size.height);
  // There is no Clear before this: the new surface is black, which is neither colour, so Print
  // itself has to lay down the paper.
  font->Print(s, 0, 0, u"M", ink, paper);
  const Rect all{0, 0, size.width, size.height};
  EXPECT_GT(CountPixels(s, ink, all), 0);
  EXPECT_EQ(CountPixels(s, ink, all) + CountPixels(s, paper, all), size.width * size.height);
}

TEST(GdiText, CrLfStartsTheNextLineOneLineLowerAtTheSameX) {
  GdiTextService text;
  auto font = ArtFont(text);
  const TextSize cell = font->Measure(u"A");
  // Leaves two pixel columns free on the left and a whole line free below, where the last two
  // checks look for stray ink.
  DibSurface s(3 * cell.width + 2, 3 * cell.height + 1);
  s.Clear(kWhite);
  font->Print(s, 2, 1, u"#A\r\n#A", kBlack, kWhite);
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < 2 * cell.width; ++x) {
      ASSERT_EQ(s.ColourAt(2 + x, 1 + y), s.ColourAt(2 + x, 1 + cell.height + y))
          << x << "," << y;
    }
  }
  // Two blank lines would also have matched above, so make sure that the second one has ink.
  EXPECT_GT(CountPixels(s, kBlack, {2, 1 + cell.height, 2 + cell.width, 1 + 2 * cell.height}), 0);
  // Nothing beyond the two lines, nor left of the start.
  EXPECT_EQ(CountPixels(s, kBlack, {0, 0, 2, s.Height()}), 0);
  EXPECT_EQ(CountPixels(s, kBlack, {0, 1 + 2 * cell.height, s.Width(), s.Height()}), 0);
}

TEST(GdiText, PrintingOntoAMemorySurfaceGivesTheSamePixelsAndKeepsTheRest) {
  GdiTextService text;
  auto font = ArtFont(text);
  const std::u16string art = u"%#@\r\n.:o";
  const TextSize size = font->Measure(art);
  // A colour that is neither ink nor paper, so that a write outside the text shows.
  const Colour around = MakeColour(9, 99, 199);
  DibSurface dib(size.width + 4, size.height + 4);
  MemorySurface memory(size.width + 4, size.height + 4);
  dib.Clear(around);
  memory.Clear(around);
  font->Print(dib, 1, 2, art, kBlack, kWhite);
  font->Print(memory, 1, 2, art, kBlack, kWhite);
  for (int y = 0; y < dib.Height(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) ASSERT_EQ(memory.ColourAt(x, y), dib.ColourAt(x, y));
  }
  EXPECT_EQ(memory.ColourAt(0, 0), static_cast<std::int32_t>(around));
  EXPECT_EQ(memory.ColourAt(size.width + 3, size.height + 3), static_cast<std::int32_t>(around));
  // Partly outside: clipped, no crash.
  font->Print(memory, -3, -2, art, kBlack, kWhite);
  // Just the bottom right pixel of the surface is covered here.
  font->Print(memory, memory.Width() - 1, memory.Height() - 1, art, kBlack, kWhite);
}

TEST(GdiText, MissingFixedPitchFaceGetsAFixedPitchSubstitute) {
  GdiTextService text;
  auto font = text.CreateGdiFont(u"No Such Face Glyphorama", 10, true, TextQuality::Crisp);
  EXPECT_FALSE(font->FaceName().empty());
  EXPECT_NE(font->FaceName(), u"No Such Face Glyphorama");
  // With the face unknown, the pitch asked for must still decide the substitute.
  EXPECT_EQ(font->Measure(u"W").width, font->Measure(u"i").width);
}

TEST(GdiText, JapaneseFaceGetsAFontThatDrawsJapanese) {
  GdiTextService text;
  auto font = text.CreateGdiFont(u"ＭＳ Ｐゴシック", 9.75, false, TextQuality::Smooth);
  EXPECT_EQ(font->Measure(u"A").height, font->LineHeight());
  const std::u16string caption = u"設定";
  const TextSize size = font->Measure(caption);
  ASSERT_GT(size.width, 0);
  DibSurface s(size.width, size.height);
  s.Clear(kWhite);
  font->Print(s, 0, 0, caption, kBlack, kWhite);
  // Smooth text may consist of greys without pure black, so look for fewer white pixels instead of
  // counting ink.
  EXPECT_LT(CountPixels(s, kWhite, {0, 0, size.width, size.height}), size.width * size.height);
  std::printf("Japanese face: %s\n", Utf16ToUtf8(font->FaceName()).c_str());
}

}  // namespace
}  // namespace glyph::win32
