#include "scr/startup/command_line.h"

#include "base/ascii.h"

namespace glyph {
namespace {

bool IsSkipped(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The handle text with the skipped characters taken out, so that a blank
// inside the number ("3 30") does not end it.
std::u16string Compacted(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (!IsSkipped(c)) out.push_back(c);
  }
  return out;
}

}  // namespace

char16_t ModeLetter(std::u16string_view arguments) {
  if (arguments.size() < 2) return 0;
  return AsciiUpper(arguments[1]);
}

std::optional<std::int32_t> PreviewHostHandle(std::u16string_view arguments) {
  if (arguments.size() <= 3) return std::nullopt;
  const std::u16string text = Compacted(arguments.substr(3));
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
    negative = text[at] == u'-';
    ++at;
  }
  // Far beyond the accepted range; the count stops growing there so that a
  // long run of digits cannot overflow.
  constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
  std::uint64_t whole = 0;
  bool anyDigit = false;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    anyDigit = true;
    if (whole < kCap) whole = whole * 10 + static_cast<unsigned>(text[at] - u'0');
  }
  // The fraction only decides the rounding: below, at or above one half.
  int firstFraction = 0;       // first digit after the point
  bool restNonZero = false;    // any later digit not 0
  if (at < text.size() && text[at] == u'.') {
    ++at;
    bool first = true;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      anyDigit = true;
      const int digit = text[at] - u'0';
      if (first) {
        firstFraction = digit;
        first = false;
      } else if (digit != 0) {
        restNonZero = true;
      }
    }
  }
  if (!anyDigit) return std::nullopt;
  const bool roundUp =
      firstFraction > 5 || (firstFraction == 5 && (restNonZero || whole % 2 == 1));
  if (roundUp) ++whole;

  constexpr std::uint64_t kMostNegative = std::uint64_t{1} << 31;
  constexpr std::uint64_t kMostPositive = (std::uint64_t{1} << 32) - 1;
  if (whole == 0 || whole > (negative ? kMostNegative : kMostPositive)) return std::nullopt;
  const std::uint32_t bits = negative ? static_cast<std::uint32_t>(0u - whole)
                                      : static_cast<std::uint32_t>(whole);
  return static_cast<std::int32_t>(bits);
}

bool DrawsSaverOrPreview(std::u16string_view arguments) {
  const char16_t mode = ModeLetter(arguments);
  return arguments.empty() || mode == u'S' || mode == u'P';
}

}  // namespace glyph
