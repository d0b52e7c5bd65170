#include "platform/win32/gdi_text.h"

#include <algorithm>
#include <cmath>

#include "base/raster.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/monitor_dpi.h"

namespace glyph::win32 {
namespace {

const wchar_t* Wide(std::u16string_view s) { return reinterpret_cast<const wchar_t*>(s.data()); }

// Calls fn(line, index) for every line of text, lines ending at CR LF.
template <typename Fn>
void ForEachLine(std::u16string_view text, Fn fn) {
  int index = 0;
  for (;;) {
    const std::size_t end = text.find(u"\r\n");
    fn(text.substr(0, end), index++);
    if (end == std::u16string_view::npos) return;
    text.remove_prefix(end + 2);
  }
}

std::u16string FaceOf(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  const int n = GetTextFaceW(dc, LF_FACESIZE, face);
  if (n <= 0) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(face));
}

bool SameFace(std::u16string_view a, std::u16string_view b) {
  return CompareStringOrdinal(Wide(a), static_cast<int>(a.size()), Wide(b),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool HasNonAscii(std::u16string_view s) {
  return std::any_of(s.begin(), s.end(), [](char16_t c) { return c > 0x7F; });
}

BYTE CharsetFor(std::u16string_view face, FontCharset charset) {
  switch (charset) {
    case FontCharset::Default: return DEFAULT_CHARSET;
    case FontCharset::Japanese: return SHIFTJIS_CHARSET;
    case FontCharset::Automatic: break;
  }
  // A Latin face name asks for the Western character set: with the default
  // one, a Japanese system maps a missing "Lucida Console" onto a Japanese
  // face that lacks the block and shade characters the art is made of.
  return HasNonAscii(face) ? SHIFTJIS_CHARSET : ANSI_CHARSET;
}

struct ChosenFont {
  HFONT font = nullptr;
  std::u16string face;
  int lineHeight = 0;
  bool fixedPitch = false;
};

// Creates the font and asks GDI what it really chose.
ChosenFont MakeFont(const LOGFONTW& wanted) {
  ChosenFont chosen;
  chosen.font = CreateFontIndirectW(&wanted);
  if (!chosen.font) return chosen;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, chosen.font);
  chosen.face = FaceOf(dc);
  TEXTMETRICW metrics{};
  if (GetTextMetricsW(dc, &metrics)) {
    chosen.lineHeight = metrics.tmHeight;
    // The TMPF_FIXED_PITCH bit set means a variable pitch.
    chosen.fixedPitch = (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return chosen;
}

}  // namespace

GdiFont::GdiFont(HFONT font, std::u16string faceName, int points, int lineHeight)
    : measureDc_(CreateCompatibleDC(nullptr)),
      measureDcFont_(measureDc_ ? SelectObject(measureDc_, font) : nullptr),
      font_(font),
      faceName_(std::move(faceName)),
      points_(points),
      lineHeight_(lineHeight) {}

GdiFont::~GdiFont() {
  if (measureDc_) {
    SelectObject(measureDc_, measureDcFont_);
    DeleteDC(measureDc_);
  }
  if (font_) DeleteObject(font_);
}

TextSize GdiFont::Measure(std::u16string_view text) const {
  TextSize size;
  ForEachLine(text, [&](std::u16string_view line, int) {
    SIZE extent{};
    if (!line.empty() && measureDc_ &&
        GetTextExtentPoint32W(measureDc_, Wide(line), static_cast<int>(line.size()), &extent)) {
      size.width = std::max(size.width, static_cast<int>(extent.cx));
    }
    size.height += lineHeight_;
  });
  return size;
}

bool GdiFont::GlyphsOf(std::u16string_view line, std::vector<WORD>* glyphs) const {
  if (!measureDc_) return false;
  if (glyphCache_.empty()) glyphCache_.assign(0x10000, 0);
  glyphs->resize(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    std::uint32_t& known = glyphCache_[line[i]];
    if (known == 0) {
      const wchar_t c = static_cast<wchar_t>(line[i]);
      WORD glyph = 0xFFFF;
      const bool isSurrogate = c >= 0xD800 && c <= 0xDFFF;
      if (isSurrogate ||
          GetGlyphIndicesW(measureDc_, &c, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != 1 ||
          glyph == 0xFFFF) {
        known = kNoGlyph;
      } else {
        known = glyph + 1u;
      }
    }
    if (known == kNoGlyph) return false;
    (*glyphs)[i] = static_cast<WORD>(known - 1);
  }
  return true;
}

void GdiFont::PrintOnDc(HDC dc, int x, int y, std::u16string_view text, Colour ink,
                        Colour background) const {
  HGDIOBJ old = SelectObject(dc, font_);
  SetTextColor(dc, ink);
  SetBkColor(dc, background);
  SetBkMode(dc, OPAQUE);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  ForEachLine(text, [&](std::u16string_view line, int index) {
    if (line.empty()) return;
    const int top = y + index * lineHeight_;
    if (GlyphsOf(line, &lineGlyphs_)) {
      ExtTextOutW(dc, x, top, ETO_GLYPH_INDEX, nullptr,
                  reinterpret_cast<const wchar_t*>(lineGlyphs_.data()),
                  static_cast<UINT>(lineGlyphs_.size()), nullptr);
    } else {
      ExtTextOutW(dc, x, top, 0, nullptr, Wide(line), static_cast<UINT>(line.size()), nullptr);
    }
  });
  SelectObject(dc, old);
}

void GdiFont::Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
                    Colour background) const {
  if (auto* dib = dynamic_cast<DibSurface*>(&target)) {
    if (dib->Dc() && dib->Bitmap()) {
      PrintOnDc(dib->Dc(), x, y, text, ink, background);
      GdiFlush();
    }
    return;
  }
  // Another kind of surface: print into a DIB holding a copy of the area the
  // text covers, then copy that area back, so that the pixels around the
  // glyph cells keep what they had.
  const TextSize size = Measure(text);
  const Rect box{std::max(x, 0), std::max(y, 0), std::min(x + size.width, target.Width()),
                 std::min(y + size.height, target.Height())};
  if (box.Width() <= 0 || box.Height() <= 0) return;
  DibSurface scratch;
  if (!scratch.Resize(box.Width(), box.Height())) return;
  target.Flush();
  BlockCopy(target, box.left, box.top, box.Width(), box.Height(), scratch, 0, 0);
  PrintOnDc(scratch.Dc(), x - box.left, y - box.top, text, ink, background);
  GdiFlush();
  BlockCopy(scratch, 0, 0, box.Width(), box.Height(), target, box.left, box.top);
}

// The art is drawn on the primary monitor, so its font follows that
// monitor's DPI.
GdiTextService::GdiTextService()
    : dotsPerInch_(PrimaryMonitorDotsPerInch(SystemGetDpiForMonitor(), ScreenDotsPerInch())) {}

GdiTextService::~GdiTextService() = default;

int GdiTextService::HeightForPoints(double points, int dotsPerInch) {
  // The system keeps font sizes in hundredths of a point.
  const int hundredths = static_cast<int>(std::lround(points * 100.0));
  return -MulDiv(hundredths, dotsPerInch, 7200);
}

std::unique_ptr<Font> GdiTextService::CreateFont(std::u16string_view face, double points,
                                                 bool fixedPitch, TextQuality quality) {
  return CreateGdiFont(face, points, fixedPitch, quality);
}

std::unique_ptr<GdiFont> GdiTextService::CreateGdiFont(std::u16string_view face, double points,
                                                       bool fixedPitch, TextQuality quality,
                                                       FontCharset charset) {
  LOGFONTW wanted{};
  wanted.lfHeight = HeightForPoints(points, dotsPerInch_);
  wanted.lfWeight = FW_NORMAL;
  wanted.lfCharSet = CharsetFor(face, charset);
  wanted.lfOutPrecision = OUT_DEFAULT_PRECIS;
  wanted.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  wanted.lfQuality = quality == TextQuality::Crisp ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
  wanted.lfPitchAndFamily = fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE;
  const std::size_t n = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(face.data(), n, reinterpret_cast<char16_t*>(wanted.lfFaceName));

  ChosenFont chosen = MakeFont(wanted);
  if (fixedPitch && chosen.font && !chosen.fixedPitch && !SameFace(chosen.face, face)) {
    // The face is missing and the mapper still chose a proportional font:
    // let it pick any fixed-pitch face instead.
    DeleteObject(chosen.font);
    wanted.lfFaceName[0] = 0;
    chosen = MakeFont(wanted);
  }
  if (!chosen.font) {
    // Out of GDI resources: the stock fixed font keeps the caller working.
    chosen.font = static_cast<HFONT>(GetStockObject(fixedPitch ? ANSI_FIXED_FONT : DEFAULT_GUI_FONT));
    LOGFONTW stock{};
    GetObjectW(chosen.font, sizeof(stock), &stock);
    chosen = MakeFont(stock);
  }
  const int wholePoints = static_cast<int>(std::lrint(points));  // halves to even
  return std::make_unique<GdiFont>(chosen.font, std::move(chosen.face), wholePoints,
                                   chosen.lineHeight);
}

}  // namespace glyph::win32
