/*
 * Writes numbers with a sign column and reads them back by a single pass over the text, flooring
 * without floating point.
 */
#include "scr/settings/number_text.h"

#include <algorithm>
#include <string>

#include "scr/settings/profile_syntax.h"
#include "scr/settings/settings.h"

namespace glyph {
namespace {

// Beyond every value of the range, so that longer digit strings saturate.
constexpr long kSaturated = 1'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// 5 becomes " 5" and -5 becomes "-5"; the reader trims the blank.
std::string NumberText(long value) {
  std::string text = std::to_string(value);
  if (value >= 0) text.insert(text.begin(), ' ');
  return text;
}

std::optional<std::int16_t> ReadSettingNumber(std::string_view text) {
  text = TrimProfileBlanks(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long whole = 0;
  bool anyDigit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    anyDigit = true;
    // The cap keeps the product near 10,000,000 at most, which fits a 32-bit long.
    whole = std::min(kSaturated, whole * 10 + (text[i] - '0'));
  }
  bool fraction = false;  // a non-zero digit after the point
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) {
      anyDigit = true;
      fraction = fraction || text[i] != '0';
    }
  }
  // "12x" stops at the x and is refused, "." has no digit, "5." passes.
  if (!anyDigit || i != text.size()) return std::nullopt;
  // "-2.5" gives -2 - 1 = -3, but "-2.0" stays -2.
  const long floored = negative ? -whole - (fraction ? 1 : 0) : whole;
  if (floored < -32768 || floored > 32767) return std::nullopt;
  return static_cast<std::int16_t>(floored);
}

}  // namespace glyph
