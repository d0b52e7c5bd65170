#pragma once
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace glyph::win32 {

// The system's ANSI code page (or a given one) through
// WideCharToMultiByte and MultiByteToWideChar.
class Win32CodePage final : public AnsiCodePage {
 public:
  // 0 is CP_ACP, the system's ANSI code page.
  explicit Win32CodePage(unsigned int codePage = 0) : codePage_(codePage) {}

  // Without best-fit mappings: a character with no exact form becomes the
  // code page's default character and *lossless turns false.
  std::string Encode(std::u16string_view text, bool* lossless) const override;
  std::u16string Decode(std::string_view bytes) const override;

 private:
  unsigned int codePage_;
};

}  // namespace glyph::win32
