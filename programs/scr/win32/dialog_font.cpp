/*
 * Picks one face that can show the sample text and makes a plain and an underlined font from it at
 * the same height. The constructor tries the design's face, then the substitutes in order, and
 * tests each with ShowsAll. The object owns both handles and deletes them in its destructor, so
 * controls must not use them after that.
 */
#include "scr/win32/dialog_font.h"

#include <algorithm>
#include <vector>

#include "scr/dialog/dialog_layout.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/monitor_dpi.h"

namespace glyph::win32 {

namespace {

// Japanese user-interface faces to try, in order, after the design's.
constexpr std::u16string_view kSubstitutes[] = {
    u"MS PGothic", u"MS UI Gothic", u"Meiryo UI", u"Yu Gothic UI", u"IPAPGothic",
    u"IPAGothic",  u"VL PGothic",   u"Noto Sans CJK JP", u"ＭＳ ゴシック",
};

HFONT MakeFont(std::u16string_view face, int height, bool underline) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  // LF_FACESIZE counts the terminating null, so at most 31 characters are copied and the zeroed
  // structure supplies the terminator.
  const size_t length = std::min<size_t>(face.size(), LF_FACESIZE - 1);
  face.copy(reinterpret_cast<char16_t*>(font.lfFaceName), length);
  return CreateFontIndirectW(&font);
}

}  // namespace

bool DialogFonts::ShowsAll(HFONT font, std::u16string_view text) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return false;
  HGDIOBJ previous = SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  const DWORD found = GetGlyphIndicesW(dc, reinterpret_cast<const wchar_t*>(text.data()),
                                       static_cast<int>(text.size()), glyphs.data(),
                                       GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (found == GDI_ERROR) return false;
  for (WORD glyph : glyphs) {
    // The value GGI_MARK_NONEXISTING_GLYPHS stores for a character the font lacks; one is enough
    // to reject the font.
    if (glyph == 0xFFFF) return false;
  }
  return true;
}

DialogFonts::DialogFonts(std::u16string_view sample) {
  const int height = GdiTextService::HeightForPoints(dialog::kDialogFontPoints, ScreenDotsPerInch());
  face_ = std::u16string(dialog::kDialogFace);
  normal_ = MakeFont(face_, height, false);
  // GDI hands out some font even when the face is missing, so a valid handle proves nothing and
  // the glyphs are checked.
  if (!normal_ || !ShowsAll(normal_, sample)) {
    for (std::u16string_view substitute : kSubstitutes) {
      HFONT candidate = MakeFont(substitute, height, false);
      if (candidate && ShowsAll(candidate, sample)) {
        // The rejected font is deleted before its handle is overwritten, or it would leak.
        if (normal_) DeleteObject(normal_);
        normal_ = candidate;
        face_ = std::u16string(substitute);
        break;
      }
      if (candidate) DeleteObject(candidate);
    }
  }
  // With no Japanese face at all the design's stays: the system's own font
  // linking may still show the captions.
  underlined_ = MakeFont(face_, height, true);
}

DialogFonts::~DialogFonts() {
  if (normal_) DeleteObject(normal_);
  if (underlined_) DeleteObject(underlined_);
}

}  // namespace glyph::win32
