#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace glyph::win32 {

// The dialog's fonts: "ＭＳ Ｐゴシック" at 9.75 points in the Shift_JIS set,
// plain and underlined. Where the system lacks that face (what it gives
// instead cannot show the sample text), the first Japanese user-interface
// font the system has takes its place, so that the captions always show.
class DialogFonts {
 public:
  explicit DialogFonts(std::u16string_view sample);
  ~DialogFonts();
  DialogFonts(const DialogFonts&) = delete;
  DialogFonts& operator=(const DialogFonts&) = delete;

  HFONT Normal() const { return normal_; }
  HFONT Underlined() const { return underlined_; }
  // The face asked for (the design's, or the substitute that was needed).
  const std::u16string& Face() const { return face_; }

  // Whether the font has a glyph of its own for every character of text.
  static bool ShowsAll(HFONT font, std::u16string_view text);

 private:
  HFONT normal_ = nullptr;
  HFONT underlined_ = nullptr;
  std::u16string face_;
};

}  // namespace glyph::win32
