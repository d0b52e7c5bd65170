#include "platform/linux/freetype_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <atomic>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "art/art_charset.h"
#include "art/glyph_tone_table.h"
#include "art/reading_glyphs.h"
#include "art/text_target.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "support/fake_text.h"

namespace glyph {
bool operator==(const TextSize& a, const TextSize& b) {
  return a.width == b.width && a.height == b.height;
}
std::ostream& operator<<(std::ostream& out, const TextSize& s) {
  return out << s.width << " x " << s.height;
}
}  // namespace glyph

namespace glyph::linux_host {
namespace {

constexpr char16_t kDejaVuMono[] = u"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr Colour kPaper = MakeColour(250, 240, 200);
constexpr Colour kInk = MakeColour(10, 20, 120);

// Every art character, codes 1 to 255: what a substitute must cover.
std::u16string ArtCharacters() {
  std::u16string all;
  for (int code = 1; code <= 255; ++code) all += ArtCharacter(static_cast<std::uint8_t>(code));
  return all;
}

// The box holding every pixel that is not the background; empty when none.
Rect InkBox(const Surface& s, Colour background) {
  Rect box{s.Width(), s.Height(), 0, 0};
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      if (s.Row(y)[x] == ColourToPixel(background)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box.right > box.left ? box : Rect{};
}

// The interface's promises, checked alike on the fake the portable tests
// use and on the FreeType service, so that the fake stays a fair stand-in.
struct FakeFactory {
  std::unique_ptr<Font> Make() {
    return std::make_unique<glyph::testing::FakeFont>(
        3, 7, std::map<char16_t, int>{{u'A', 8}, {u'B', 12}, {u'C', 21}, {u'█', 21}});
  }
};
struct FreeTypeFactory {
  std::unique_ptr<Font> Make() { return text.CreateFont(u"DejaVu Sans Mono", 4, true, TextQuality::Crisp); }
  FreeTypeTextService text{96};
};

template <typename Factory>
class FontContractTest : public ::testing::Test {
 protected:
  Factory factory;
  std::unique_ptr<Font> font = factory.Make();
};
using Factories = ::testing::Types<FakeFactory, FreeTypeFactory>;
TYPED_TEST_SUITE(FontContractTest, Factories);

TYPED_TEST(FontContractTest, CrLfStartsALineOneLineHeightLowerAtTheStartingX) {
  const TextSize one = this->font->Measure(u"A");
  ASSERT_GT(one.width, 0);
  ASSERT_GT(one.height, 0);
  EXPECT_EQ(this->font->Measure(u"AB\r\nC"), (TextSize{2 * one.width, 2 * one.height}));
  EXPECT_EQ(this->font->Measure(u"AB\r\n"), (TextSize{2 * one.width, 2 * one.height}));
  EXPECT_EQ(this->font->Measure(u"").height, one.height);

  MemorySurface single(40, 30), lines(40, 30);
  single.Clear(kWhite);
  lines.Clear(kWhite);
  this->font->Print(single, 5, 4 + one.height, u"C", kInk, kPaper);
  this->font->Print(lines, 5, 4, u"\r\nC", kInk, kPaper);
  for (int y = 0; y < 30; ++y) {
    ASSERT_TRUE(std::equal(single.Row(y), single.Row(y) + 40, lines.Row(y))) << "row " << y;
  }
}

TYPED_TEST(FontContractTest, PrintedInkStaysInsideTheMeasuredBox) {
  const std::u16string text = u"AB█\r\nCA\r\n█";
  const TextSize size = this->font->Measure(text);
  MemorySurface s(60, 60);
  s.Clear(kWhite);
  this->font->Print(s, 7, 9, text, kInk, kPaper);
  const Rect ink = InkBox(s, kWhite);
  EXPECT_EQ(ink.left, 7);
  EXPECT_EQ(ink.top, 9);
  EXPECT_EQ(ink.right, 7 + size.width);
  EXPECT_EQ(ink.bottom, 9 + size.height);
}

TYPED_TEST(FontContractTest, PrintingPartlyOffTheSurfaceDrawsTheVisiblePart) {
  const TextSize one = this->font->Measure(u"█");
  MemorySurface s(2 * one.width, 2 * one.height);
  s.Clear(kWhite);
  this->font->Print(s, -one.width / 2, -one.height / 2, u"███\r\n███\r\n███", kInk, kPaper);
  this->font->Print(s, 1000, 1000, u"█", kInk, kPaper);
  // The full block inks at least its cell's middle, which lands inside.
  EXPECT_NE(s.Row(one.height)[one.width], ColourToPixel(kWhite));
  EXPECT_NE(s.Row(s.Height() - 1)[s.Width() - 1], ColourToPixel(kWhite));
}

class FreeTypeTextTest : public ::testing::Test {
 protected:
  FreeTypeTextService text{96, ArtCharacters()};
};

TEST_F(FreeTypeTextTest, MissingArtFaceGetsTheFixedPitchSubstituteCoveringTheArtCharacters) {
  const std::shared_ptr<const Font> font =
      text.CreateFont(u"Lucida Console", 4, true, TextQuality::Crisp);
  EXPECT_EQ(font->FaceName(), u"DejaVu Sans Mono");
  EXPECT_EQ(font->Points(), 4);
  // The cell the notes give for DejaVu Sans Mono at 4 points and 96 dpi,
  // from the advance of a character, not the face's widest advance.
  EXPECT_EQ(font->Measure(u"A"), (TextSize{3, 7}));
  MemorySurface cellSurface;
  TextTarget cell(cellSurface);
  cell.font = font;
  GlyphToneTable tones;
  tones.CalibrateGlyphs(cell);
  for (int code = GlyphToneTable::kFirstMeasuredCode; code <= 255; ++code) {
    EXPECT_TRUE(tones.fitsCell[code]) << "code " << code;
  }
  // The blocks and shades get no lighter from full to light (at 5.33
  // pixels to the em the full block and the dark shade print alike), the
  // lightest shade is darker than a dot, and the blank is blank.
  EXPECT_EQ(tones.glyphTone[' '], 255.0f);
  EXPECT_LT(tones.glyphTone[0xDB], 128.0f);
  EXPECT_LE(tones.glyphTone[0xDB], tones.glyphTone[0xB2]);
  EXPECT_LE(tones.glyphTone[0xB2], tones.glyphTone[0xB1]);
  EXPECT_LE(tones.glyphTone[0xB1], tones.glyphTone[0xB0]);
  EXPECT_LT(tones.glyphTone[0xB0], tones.glyphTone['.']);
}

// What fontconfig itself names first for a pattern, asked of its own tool.
std::string FcMatchFamily(const std::string& pattern) {
  std::string family;
  if (FILE* pipe = ::popen(("fc-match -f '%{family[0]}' '" + pattern + "'").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) family += buffer;
    ::pclose(pipe);
  }
  return family;
}

TEST_F(FreeTypeTextTest, MonospaceIsTheFaceFontconfigGivesForIt) {
  const std::string expected = FcMatchFamily("monospace");
  ASSERT_FALSE(expected.empty()) << "fc-match gave nothing";
  const std::unique_ptr<Font> font = text.CreateFont(u"monospace", 11, true, TextQuality::Smooth);
  EXPECT_EQ(Utf16ToUtf8(font->FaceName()), expected);
}

TEST_F(FreeTypeTextTest, HasGlyphTellsTheFacesOwnGlyphsFromMissingOnes) {
  const std::unique_ptr<Font> font = text.CreateFont(kDejaVuMono, 11, true, TextQuality::Smooth);
  EXPECT_TRUE(font->HasGlyph(u'A'));
  EXPECT_TRUE(font->HasGlyph(u'\u2593'));   // ▓
  EXPECT_FALSE(font->HasGlyph(u'\uE000'));  // private use: no face of Debian's has it
}

// At a terminal's size the shades and the full block keep their order, and
// the full block is the darkest glyph (at the art font's 4 points ▓ and █
// print alike, and ▼ prints darker than glyphs standing for darker greys).
TEST_F(FreeTypeTextTest, AtATerminalsSizeTheShadesAreInOrderAndTheFullBlockIsDarkest) {
  const std::unique_ptr<Font> font = text.CreateFont(kDejaVuMono, 11, true, TextQuality::Smooth);
  MemorySurface cell;
  ReadingGlyphs glyphs;
  ASSERT_TRUE(glyphs.Measure(*font, cell, GlyphToneTable::kFirstMeasuredCode, 255));
  EXPECT_EQ(glyphs.NearestByTone(0), 0xDB);
  EXPECT_EQ(glyphs.NearestByTone(255), ' ');
  EXPECT_LT(glyphs.ToneOfCode(0xDB), glyphs.ToneOfCode(0xB2));
  EXPECT_LT(glyphs.ToneOfCode(0xB2), glyphs.ToneOfCode(0xB1));
  EXPECT_LT(glyphs.ToneOfCode(0xB1), glyphs.ToneOfCode(0xB0));
  EXPECT_LT(glyphs.ToneOfCode(0xB0), glyphs.ToneOfCode(' '));
  EXPECT_LT(glyphs.ToneOfCode(0xDB), 16.0f);  // a full block leaves little paper
}

TEST_F(FreeTypeTextTest, MissingProportionalFaceGetsFontconfigsBestMatch) {
  const std::unique_ptr<Font> font = text.CreateFont(u"No Such Face", 10, false, TextQuality::Smooth);
  EXPECT_FALSE(font->FaceName().empty());
  EXPECT_NE(font->FaceName(), u"No Such Face");
  EXPECT_GT(font->Measure(u"A").width, 0);
}

TEST_F(FreeTypeTextTest, FaceByFilePathAndAnUnopenableFileFallsBackToTheSubstitute) {
  const std::unique_ptr<Font> byPath =
      text.CreateFont(kDejaVuMono, 4, true, TextQuality::Crisp);
  EXPECT_EQ(byPath->FaceName(), u"DejaVu Sans Mono");
  EXPECT_EQ(byPath->Measure(u"A"), (TextSize{3, 7}));
  const std::unique_ptr<Font> broken =
      text.CreateFont(u"/nonexistent/font.ttf", 4, true, TextQuality::Crisp);
  EXPECT_EQ(broken->FaceName(), u"DejaVu Sans Mono");
}

TEST_F(FreeTypeTextTest, SizeFollowsTheResolution) {
  FreeTypeTextService doubled(192);
  const TextSize at96 = text.CreateFont(u"DejaVu Sans Mono", 12, true, TextQuality::Crisp)->Measure(u"A");
  const TextSize at192 = doubled.CreateFont(u"DejaVu Sans Mono", 12, true, TextQuality::Crisp)->Measure(u"A");
  EXPECT_NEAR(at192.width, 2 * at96.width, 1);
  EXPECT_NEAR(at192.height, 2 * at96.height, 1);
  FreeTypeTextService unknown(0);
  EXPECT_EQ(unknown.DotsPerInch(), 96);
}

TEST_F(FreeTypeTextTest, CrispPrintsOnlyInkAndBackgroundSmoothShadesEdges) {
  const std::u16string all = ArtCharacters();
  for (TextQuality quality : {TextQuality::Crisp, TextQuality::Smooth}) {
    const std::unique_ptr<Font> font = text.CreateFont(u"DejaVu Sans Mono", 12, true, quality);
    const TextSize size = font->Measure(all);
    MemorySurface s(size.width, size.height);
    font->Print(s, 0, 0, all, kInk, kPaper);
    int other = 0;
    for (int y = 0; y < s.Height(); ++y) {
      for (int x = 0; x < s.Width(); ++x) {
        const Pixel p = s.Row(y)[x];
        other += p != ColourToPixel(kInk) && p != ColourToPixel(kPaper);
      }
    }
    if (quality == TextQuality::Crisp) {
      EXPECT_EQ(other, 0);
    } else {
      EXPECT_GT(other, 0);
    }
  }
}

// What one character prints alone in its cell is exactly what it prints
// within a line of art: measuring one cell tells the tone the art shows.
TEST_F(FreeTypeTextTest, EachCellOfALinePrintsWhatTheCharacterPrintsAlone) {
  const std::unique_ptr<Font> font = text.CreateFont(u"Lucida Console", 4, true, TextQuality::Crisp);
  const TextSize cell = font->Measure(u"A");
  std::u16string line, twoLines;
  for (int code = 31; code <= 255; ++code) line += ArtCharacter(static_cast<std::uint8_t>(code));
  twoLines = line + u"\r\n" + line;
  MemorySurface art(cell.width * static_cast<int>(line.size()), 2 * cell.height);
  font->Print(art, 0, 0, twoLines, kBlack, kWhite);
  MemorySurface alone(cell.width, cell.height);
  for (std::size_t i = 0; i < line.size(); ++i) {
    alone.Clear(kWhite);
    font->Print(alone, 0, 0, line.substr(i, 1), kBlack, kWhite);
    for (int row = 0; row < 2; ++row) {
      for (int y = 0; y < cell.height; ++y) {
        const Pixel* printed = art.Row(row * cell.height + y) + i * cell.width;
        ASSERT_TRUE(std::equal(printed, printed + cell.width, alone.Row(y)))
            << "code " << 31 + i << " line " << row << " row " << y;
      }
    }
  }
}

// Text cut by all four edges of the surface, a third of the way into it
// and so mostly mid-cell, in a fixed-pitch and a proportional face: what
// shows is exactly that part of the text printed whole.
TEST_F(FreeTypeTextTest, TextCutByTheEdgesShowsThePixelsOfTheTextPrintedWhole) {
  const std::u16string words = u"MiW█ g,|\r\n il█Wm\r\nAA";
  for (const char16_t* face : {u"Lucida Console", u"DejaVu Sans"}) {
    SCOPED_TRACE(::testing::Message() << "face " << Utf16ToUtf8(face));
    const std::unique_ptr<Font> font = text.CreateFont(face, 9, false, TextQuality::Smooth);
    const TextSize size = font->Measure(words);
    MemorySurface whole(size.width, size.height);
    whole.Clear(kWhite);
    font->Print(whole, 0, 0, words, kInk, kPaper);
    const int left = size.width / 3, top = size.height / 3;
    MemorySurface cut(size.width / 2, size.height / 2);
    cut.Clear(kWhite);
    font->Print(cut, -left, -top, words, kInk, kPaper);
    for (int y = 0; y < cut.Height(); ++y) {
      const Pixel* expected = whole.Row(top + y) + left;
      ASSERT_TRUE(std::equal(cut.Row(y), cut.Row(y) + cut.Width(), expected)) << "row " << y;
    }
  }
}

// One font printing in one pair of colours after another, and back to the
// first: each print is what a font that never printed before gives in
// that pair.
TEST_F(FreeTypeTextTest, EachPrintIsInItsOwnColoursWhateverTheFontPrintedBefore) {
  const std::u16string words = u"Aa█ ░▒g\r\nW.i";
  const std::unique_ptr<Font> font =
      text.CreateFont(u"Lucida Console", 9, false, TextQuality::Smooth);
  const TextSize size = font->Measure(words);
  struct Pair { Colour ink, paper; };
  for (const Pair pair : {Pair{kInk, kPaper}, Pair{kBlack, kWhite}, Pair{kInk, kWhite},
                          Pair{kWhite, kBlack}, Pair{kInk, kPaper}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << pair.ink << " on " << pair.paper);
    MemorySurface printed(size.width, size.height), fresh(size.width, size.height);
    font->Print(printed, 0, 0, words, pair.ink, pair.paper);
    text.CreateFont(u"Lucida Console", 9, false, TextQuality::Smooth)
        ->Print(fresh, 0, 0, words, pair.ink, pair.paper);
    EXPECT_TRUE(std::equal(printed.Pixels(), printed.Pixels() + size.width * size.height,
                           fresh.Pixels()));
  }
}

TEST_F(FreeTypeTextTest, CharactersOutsideTheBasicPlaneAndLoneSurrogatesAreMeasured) {
  const std::unique_ptr<Font> font = text.CreateFont(u"DejaVu Sans Mono", 10, true, TextQuality::Crisp);
  const int one = font->Measure(u"A").width;
  // A pair is one character, a lone half is one replacement character.
  EXPECT_EQ(font->Measure(u"A\U0001F600").width, font->Measure(u"A").width + font->Measure(u"\U0001F600").width);
  EXPECT_EQ(font->Measure(std::u16string(1, char16_t{0xD800}) + u"A").width,
            font->Measure(u"\uFFFDA").width);
  EXPECT_GT(one, 0);
}

}  // namespace
}  // namespace glyph::linux_host

namespace glyph::linux_host {
namespace {

// One font measured and printed on several threads at once, while its
// glyphs are still being rendered into its cache: every print is whole.
TEST_F(FreeTypeTextTest, OneFontPrintsOnManyThreadsAtOnce) {
  const std::u16string all = ArtCharacters();
  const std::unique_ptr<Font> other = text.CreateFont(u"Lucida Console", 4, true, TextQuality::Crisp);
  const TextSize size = other->Measure(all);
  MemorySurface reference(size.width, size.height);
  other->Print(reference, 0, 0, all, kBlack, kWhite);
  // Nothing of this one is rendered yet.
  const std::unique_ptr<Font> font = text.CreateFont(u"Lucida Console", 4, true, TextQuality::Crisp);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      MemorySurface s(size.width, size.height);
      font->Print(s, 0, 0, all, kBlack, kWhite);
      if (font->Measure(all).width != size.width) ++wrong;
      for (int y = 0; y < s.Height(); ++y) {
        if (!std::equal(s.Row(y), s.Row(y) + s.Width(), reference.Row(y))) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace glyph::linux_host
