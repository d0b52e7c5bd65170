#include "art/art_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/memory_surface.h"
#include "support/fake_text.h"

namespace glyph {
namespace {

using testing::FakeFont;
using testing::FakeTextService;

constexpr Colour kWindowColour = MakeColour(192, 192, 192);
constexpr Colour kWindowText = MakeColour(0, 0, 128);

// A renderer calibrated with a 2 x 4 fake font whose shades print 8, 6, 4
// and 2 ink pixels; ▼ (31) has one, every other character none.
class ArtRendererTest : public ::testing::Test {
 protected:
  ArtRendererTest() {
    SetArtFont(art.CharScan(), text, u"Lucida Console", 4);
    art.CalibrateGlyphs();
    art.BuildToneTable();
    window.background = kWindowColour;
    window.ink = kWindowText;
    windowSurface.Clear(MakeColour(255, 0, 0));
  }

  const FakeFont& Font() const { return static_cast<const FakeFont&>(*art.CharScan().font); }

  FakeTextService text{2, 4, {{u'█', 8}, {u'▓', 6}, {u'▒', 4}, {u'░', 2}, {u'▼', 1}}};
  MemorySurface charScan, resized, windowSurface{40, 20};
  ArtRenderer art{charScan, resized};
  TextTarget window{windowSurface};
};

MemorySurface HalfBlackHalfWhite(int width, int height) {
  MemorySurface picture(width, height);
  picture.Clear(kWhite);
  for (int y = 0; y < height; ++y) std::fill_n(picture.Row(y), width / 2, 0u);
  return picture;
}

TEST_F(ArtRendererTest, ArtFontIsAskedForFixedPitchAndCrisp) {
  ASSERT_EQ(text.requests.size(), 1u);
  EXPECT_EQ(text.requests[0].face, u"Lucida Console");
  EXPECT_EQ(text.requests[0].points, 4.0);
  EXPECT_TRUE(text.requests[0].fixedPitch);
  EXPECT_EQ(text.requests[0].quality, TextQuality::Crisp);
}

TEST_F(ArtRendererTest, CellIsTheSizeOfA) {
  EXPECT_EQ(art.CellWidth(), 2);
  EXPECT_EQ(art.CellHeight(), 4);
  EXPECT_EQ(art.ArtColumnsFor(21), 10);
  EXPECT_EQ(art.ArtColumnsFor(1), 0);
}

TEST_F(ArtRendererTest, PrintsThePictureAsArtFromTheTopLeft) {
  const MemorySurface picture = HalfBlackHalfWhite(20, 8);
  art.RenderArt(picture, 10, window);

  EXPECT_EQ(resized.Width(), 10);
  EXPECT_EQ(resized.Height(), 2);  // 8 / (20 / 10) / (4 / 2)
  const std::string row = std::string(5, '\xDB') + std::string(5, ' ');
  EXPECT_EQ(art.ArtText(), row + "\r\n" + row);

  EXPECT_EQ(window.font, art.CharScan().font);  // printed in the measured font
  ASSERT_EQ(Font().prints.size(), 225u + 1u);   // the calibration, then one print of the art
  const FakeFont::PrintCall& print = Font().prints.back();
  EXPECT_EQ(print.target, &windowSurface);
  EXPECT_EQ(print.x, 0);
  EXPECT_EQ(print.y, 0);
  EXPECT_EQ(print.text, u"█████     \r\n█████     ");
  EXPECT_EQ(print.ink, kWindowText);
  EXPECT_EQ(print.background, kWindowColour);
  // The window was cleared first: beyond the art only its colour remains.
  EXPECT_EQ(windowSurface.ColourAt(39, 19), static_cast<std::int32_t>(kWindowColour));
  EXPECT_EQ(windowSurface.ColourAt(0, 0), static_cast<std::int32_t>(kWindowText));
}

TEST_F(ArtRendererTest, KeepsEveryRowButPrintsOnlyThoseReachingIntoTheWindow) {
  const MemorySurface picture = HalfBlackHalfWhite(20, 40);  // 10 rows of 4 pixels
  const struct {
    int windowHeight;
    std::size_t printedRows;
  } cases[] = {{16, 4}, {18, 5}, {20, 5}, {80, 10}};
  for (const auto& c : cases) {
    MemorySurface surface(40, c.windowHeight);
    TextTarget tall(surface);
    art.RenderArt(picture, 10, tall);
    EXPECT_EQ(std::count(art.ArtText().begin(), art.ArtText().end(), '\n'), 9);
    const std::u16string& printed = Font().prints.back().text;
    EXPECT_EQ(static_cast<std::size_t>(std::count(printed.begin(), printed.end(), u'\n')) + 1,
              c.printedRows)
        << c.windowHeight;
    EXPECT_EQ(printed.substr(printed.size() - 2), u"  ");  // no line break left at the end
  }
}

TEST_F(ArtRendererTest, ReductionAveragesInsteadOfDroppingPixels) {
  // Fine black and white checks: every cell-sized area is half ink, which
  // only an average keeps (dropping pixels gives all black or all white).
  MemorySurface picture(20, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 20; ++x) picture.Row(y)[x] = (x + y) % 2 ? 0x00FFFFFFu : 0u;
  art.RenderArt(picture, 10, window);
  const std::string row(10, '\xB1');  // ▒, half ink
  EXPECT_EQ(art.ArtText(), row + "\r\n" + row);
}

TEST_F(ArtRendererTest, NothingToShowLeavesOnlyAClearedWindow) {
  const struct {
    const char* name;
    int width, height, columns;
  } cases[] = {
      {"empty picture", 0, 0, 10},
      {"no row: very wide and low", 10000, 1, 10},
      {"no columns", 20, 8, 0},
  };
  for (const auto& c : cases) {
    art.RenderArt(HalfBlackHalfWhite(20, 8), 10, window);  // art from before
    ASSERT_FALSE(art.ArtText().empty());
    const std::size_t printsBefore = Font().prints.size();

    MemorySurface picture(c.width, c.height);
    art.RenderArt(picture, c.columns, window);
    EXPECT_EQ(art.ArtText(), "") << c.name;
    EXPECT_EQ(Font().prints.size(), printsBefore) << c.name;
    EXPECT_EQ(windowSurface.ColourAt(0, 0), static_cast<std::int32_t>(kWindowColour)) << c.name;
  }
}

TEST_F(ArtRendererTest, FreakishlyTallArtKeepsItsTopRowsAtTheirScale) {
  // One pixel wide and 40000 high: 20000 rows at full length. The top
  // 16384 picture rows are black, the rest white; the kept top rows must
  // show the black part at the same scale, not a squeezed whole picture.
  MemorySurface picture(1, 40000);
  picture.Clear(kWhite);
  for (int y = 0; y < 16384; ++y) picture.Row(y)[0] = 0;
  art.RenderArt(picture, 1, window);
  EXPECT_EQ(resized.Height(), ArtRenderer::kMaxArtRows);
  std::string expected;
  for (int r = 0; r < ArtRenderer::kMaxArtRows; ++r) expected += r ? "\r\n\xDB" : "\xDB";
  EXPECT_EQ(art.ArtText(), expected);
}

TEST_F(ArtRendererTest, WithoutFontNothingIsPrinted) {
  MemorySurface cell, copy;
  ArtRenderer fontless(cell, copy);
  fontless.CalibrateGlyphs();
  fontless.BuildToneTable();
  EXPECT_EQ(fontless.ArtColumnsFor(1920), 0);
  fontless.RenderArt(HalfBlackHalfWhite(20, 8), fontless.ArtColumnsFor(1920), window);
  EXPECT_EQ(fontless.ArtText(), "");
  EXPECT_EQ(windowSurface.ColourAt(0, 0), static_cast<std::int32_t>(kWindowColour));
}

}  // namespace
}  // namespace glyph
