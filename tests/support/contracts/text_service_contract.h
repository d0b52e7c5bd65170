/*
 * Puts a text service through measuring, printing and face substitution, and judges printing by
 * the pixels left on a memory surface. The fixture takes its service from Subject::Make and asks
 * for a face that no system has, so the tests run on the service's own substitute. Printed fills
 * the surface with a third colour first; BoundsOfAllBut and Count then tell ink, background and
 * untouched pixels apart by exact value.
 */
#pragma once
// What every TextService and its fonts promise (platform/text.h), run
// against each implementation. A subject makes the service:
//   static std::unique_ptr<TextService> Make();
// Made<Service> is that subject for a service built with no arguments. On
// Windows include <windows.h> (or a platform/win32 header) before this
// header, so that CreateFont is named alike throughout the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/colour.h"
#include "base/memory_surface.h"
#include "platform/text.h"

namespace glyph::testing {

template <typename Service>
struct Made {
  static std::unique_ptr<TextService> Make() { return std::make_unique<Service>(); }
};

// A face no system has: asking for it shows the substitution.
inline constexpr char16_t kMissingFace[] = u"Glyphorama Missing Face";
// The pixel checks compare for equality, so these two and kUntouched must stay distinct, or a
// printed pixel could pass for one left alone.
inline constexpr Colour kInk = MakeColour(250, 30, 10);
inline constexpr Colour kPaper = MakeColour(10, 40, 90);
// What a surface holds before printing: neither ink nor background.
inline constexpr Colour kUntouched = MakeColour(0, 200, 0);

template <typename Subject>
class TextServiceContract : public ::testing::Test {
 protected:
  // The null check is an EXPECT because ASSERT macros compile only in functions returning void;
  // tests assert the font again before they dereference it.
  std::unique_ptr<Font> MonoFont(TextQuality quality = TextQuality::Crisp) {
    std::unique_ptr<Font> font = service_->CreateFont(kMissingFace, 12, true, quality);
    EXPECT_NE(font, nullptr);
    return font;
  }

  // A surface filled with kUntouched, printed on at (x, y).
  static MemorySurface Printed(const Font& font, std::u16string_view text, int x, int y,
                               int width = 200, int height = 100) {
    MemorySurface surface(width, height);
    surface.Clear(kUntouched);
    font.Print(surface, x, y, text, kInk, kPaper);
    surface.Flush();
    return surface;
  }

  // The smallest rectangle around the pixels that are not `outside`.
  static Rect BoundsOfAllBut(const Surface& surface, Colour outside) {
    // Starts inside out, so the first differing pixel sets all four sides. If nothing was printed
    // it stays that way and matches no measured box.
    Rect r{surface.Width(), surface.Height(), 0, 0};
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        if (surface.Row(y)[x] == ColourToPixel(outside)) continue;
        r.left = std::min(r.left, x);
        r.top = std::min(r.top, y);
        // One past the pixel, so that the width is a count: columns 5 to 12 give left 5 and right
        // 13, a width of 8.
        r.right = std::max(r.right, x + 1);
        r.bottom = std::max(r.bottom, y + 1);
      }
    }
    return r;
  }

  static int Count(const Surface& surface, Colour colour) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) count += surface.Row(y)[x] == ColourToPixel(colour);
    }
    return count;
  }

  std::unique_ptr<TextService> service_ = Subject::Make();
};

TYPED_TEST_SUITE_P(TextServiceContract);

TYPED_TEST_P(TextServiceContract, PrintCoversExactlyTheMeasuredBoxAndInksInsideIt) {
  const std::unique_ptr<Font> font = this->MonoFont();
  ASSERT_NE(font, nullptr);
  for (std::u16string_view text : {u"W", u"Hello", u"a b", u"##|"}) {
    const TextSize size = font->Measure(text);
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    const MemorySurface surface = this->Printed(*font, text, 5, 7);
    // Glyph shapes seldom reach the edges of their cells, so these bounds match Measure only if
    // the background is painted right out to the edges of the box.
    const Rect printed = this->BoundsOfAllBut(surface, kUntouched);
    EXPECT_EQ(printed.left, 5);
    EXPECT_EQ(printed.top, 7);
    EXPECT_EQ(printed.Width(), size.width);
    EXPECT_EQ(printed.Height(), size.height);
    EXPECT_GT(this->Count(surface, kInk), 0) << "no ink";
  }
}

TYPED_TEST_P(TextServiceContract, AFixedPitchSubstituteGivesEveryCharacterOneWidth) {
  const std::unique_ptr<Font> font = this->MonoFont();
  ASSERT_NE(font, nullptr);
  const int cell = font->Measure(u"W").width;
  for (std::u16string_view text : {u"i", u".", u"M", u"#"}) {
    EXPECT_EQ(font->Measure(text).width, cell);
  }
  // Five narrow letters must take exactly five cells, so spacing or kerning between characters may
  // add nothing.
  EXPECT_EQ(font->Measure(u"iiiii").width, 5 * cell);
  EXPECT_EQ(font->Measure(u"W").height, font->Measure(u"iiiii").height);
}

TYPED_TEST_P(TextServiceContract, CrLfStartsANewLineOneLineLowerAtTheStartX) {
  const std::unique_ptr<Font> font = this->MonoFont();
  ASSERT_NE(font, nullptr);
  const int lineHeight = font->Measure(u"AB").height;
  const TextSize both = font->Measure(u"AB\r\nC");
  EXPECT_EQ(both.height, 2 * lineHeight);
  EXPECT_EQ(both.width, font->Measure(u"AB").width);

  // Comparing whole surfaces also covers the area right of "C". Printed alone, "C" paints only its
  // own box, so the joined text may not fill its shorter line out to the width of "AB".
  const MemorySurface together = this->Printed(*font, u"AB\r\nC", 9, 4);
  MemorySurface apart(200, 100);
  apart.Clear(kUntouched);
  font->Print(apart, 9, 4, u"AB", kInk, kPaper);
  font->Print(apart, 9, 4 + lineHeight, u"C", kInk, kPaper);
  apart.Flush();
  for (int y = 0; y < apart.Height(); ++y) {
    for (int x = 0; x < apart.Width(); ++x) {
      ASSERT_EQ(together.Row(y)[x], apart.Row(y)[x]) << "at " << x << ", " << y;
    }
  }
}

TYPED_TEST_P(TextServiceContract, CrispPrintingGivesOnlyInkAndBackground) {
  const std::unique_ptr<Font> font = this->MonoFont(TextQuality::Crisp);
  ASSERT_NE(font, nullptr);
  const std::u16string_view text = u"Wag@%&/\\";
  const MemorySurface surface = this->Printed(*font, text, 3, 2);
  const TextSize size = font->Measure(text);
  // The two counts add up to the full measured area only if no pixel is blended and none inside
  // the box is left untouched.
  EXPECT_EQ(this->Count(surface, kInk) + this->Count(surface, kPaper), size.width * size.height);
  EXPECT_GT(this->Count(surface, kInk), 0);
  EXPECT_GT(this->Count(surface, kPaper), 0);
}

// The second request asks for Smooth where the first asked for Crisp, so the name must hold across
// qualities too.
TYPED_TEST_P(TextServiceContract, AMissingFaceIsSubstitutedAndTheSubstituteIsNamed) {
  const std::unique_ptr<Font> substitute = this->MonoFont();
  ASSERT_NE(substitute, nullptr);
  const std::u16string face = substitute->FaceName();
  EXPECT_FALSE(face.empty());
  EXPECT_NE(face, kMissingFace);
  // The face named is one the service has: asking for it gives it back.
  const std::unique_ptr<Font> again =
      this->service_->CreateFont(face, 12, true, TextQuality::Smooth);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->FaceName(), face);
}

TYPED_TEST_P(TextServiceContract, PointsAreTheAskedSizeToTheNearestWholePoint) {
  struct Case {
    double asked;
    int points;
  };
  // 9.75 must give 10, where cutting off would give 9, and 20.25 must give 20, where rounding up
  // would give 21.
  for (const Case c : {Case{12, 12}, Case{4, 4}, Case{9.75, 10}, Case{20.25, 20}}) {
    const std::unique_ptr<Font> font =
        this->service_->CreateFont(kMissingFace, c.asked, true, TextQuality::Crisp);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Points(), c.points) << "asked " << c.asked;
  }
}

// GoogleTest needs every TYPED_TEST_P of the suite named here; one left out is an error at
// start-up.
REGISTER_TYPED_TEST_SUITE_P(TextServiceContract, PrintCoversExactlyTheMeasuredBoxAndInksInsideIt,
                            AFixedPitchSubstituteGivesEveryCharacterOneWidth,
                            CrLfStartsANewLineOneLineLowerAtTheStartX,
                            CrispPrintingGivesOnlyInkAndBackground,
                            AMissingFaceIsSubstitutedAndTheSubstituteIsNamed,
                            PointsAreTheAskedSizeToTheNearestWholePoint);

}  // namespace glyph::testing
