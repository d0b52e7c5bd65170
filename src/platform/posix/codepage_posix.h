#pragma once
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace glyph::posix {

// A code page through iconv. Linux has no system ANSI code page; the
// program's files are Japanese, so code page 932 stands in for it.
class IconvCodePage final : public AnsiCodePage {
 public:
  explicit IconvCodePage(std::string name = "CP932");

  // A character without its own form in the code page (none at all, or
  // only a look-alike that would read back as another character) becomes
  // "?", as Windows does without best-fit mappings.
  std::string Encode(std::u16string_view text, bool* lossless) const override;
  // A byte sequence without a character becomes U+FFFD.
  std::u16string Decode(std::string_view bytes) const override;

 private:
  std::string name_;
};

}  // namespace glyph::posix
