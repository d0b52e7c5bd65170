#include "scr/win32/dialog_font.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scr/dialog/dialog_layout.h"
#include "base/utf.h"

namespace glyph::win32 {
namespace {

std::u16string EveryCaption() {
  std::u16string text(dialog::kDialogCaption);
  for (const dialog::ControlLayout& control : dialog::DialogControls()) text += control.caption;
  return text;
}

int ScreenDotsPerInch() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi;
}

LOGFONTW Described(HFONT font) {
  LOGFONTW description{};
  EXPECT_EQ(GetObjectW(font, sizeof description, &description), static_cast<int>(sizeof description));
  return description;
}

// Whatever Japanese faces the system has, the captions show with glyphs of
// the chosen face itself, at 9.75 points, plain and underlined.
TEST(DialogFontsTest, TheChosenFaceShowsEveryCaptionAtNineAndThreeQuarterPoints) {
  const std::u16string captions = EveryCaption();
  const DialogFonts fonts(captions);
  ASSERT_NE(fonts.Normal(), nullptr);
  ASSERT_NE(fonts.Underlined(), nullptr);
  std::printf("dialog face: %s\n", Utf16ToUtf8(fonts.Face()).c_str());
  EXPECT_TRUE(DialogFonts::ShowsAll(fonts.Normal(), captions));
  EXPECT_TRUE(DialogFonts::ShowsAll(fonts.Underlined(), captions));

  const LOGFONTW normal = Described(fonts.Normal());
  const LOGFONTW underlined = Described(fonts.Underlined());
  // 9.75 points are 975 hundredths of the 72 points of an inch.
  const int height = -MulDiv(975, ScreenDotsPerInch(), 7200);
  EXPECT_EQ(normal.lfHeight, height);
  EXPECT_EQ(underlined.lfHeight, height);
  EXPECT_EQ(normal.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_FALSE(normal.lfUnderline);
  EXPECT_TRUE(underlined.lfUnderline);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(underlined.lfFaceName)),
            std::u16string(reinterpret_cast<const char16_t*>(normal.lfFaceName)));
}

TEST(DialogFontsTest, AMissingGlyphIsNoticed) {
  const DialogFonts fonts(u"A");
  ASSERT_NE(fonts.Normal(), nullptr);
  EXPECT_TRUE(DialogFonts::ShowsAll(fonts.Normal(), u"A"));
  // U+0378 is assigned to no character, so no face has a glyph for it.
  EXPECT_FALSE(DialogFonts::ShowsAll(fonts.Normal(), u"A\u0378"));
}

}  // namespace
}  // namespace glyph::win32
