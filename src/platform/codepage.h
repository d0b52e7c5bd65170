#pragma once
#include <string>
#include <string_view>

namespace glyph {

// The system's ANSI code page, through which settings values pass.
class AnsiCodePage {
 public:
  virtual ~AnsiCodePage() = default;
  // Encodes text; *lossless is set to false when a character has no form in
  // the code page (it is then replaced).
  virtual std::string Encode(std::u16string_view text, bool* lossless) const = 0;
  virtual std::u16string Decode(std::string_view bytes) const = 0;
};

}  // namespace glyph
