/*
 * Widens the ASCII output of std::to_string to UTF-16, unit by unit.
 */
#include "scr/dialog/decimal_text.h"

namespace glyph::dialog {

std::u16string DecimalText(long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace glyph::dialog
