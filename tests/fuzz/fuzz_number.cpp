// Feeds arbitrary bytes to the number reader and compares short plain
// numbers with the C library's reading, floored.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "scr/settings/number_text.h"
#include "scr/settings/profile_syntax.h"
#include "scr/settings/settings.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool OnlyNumberCharacters(std::string_view text) {
  return !text.empty() && text.find_first_not_of("+-.0123456789") == std::string_view::npos;
}

// What the C library makes of a text of sign, digits and point, floored.
std::optional<std::int16_t> Expected(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  const double floored = std::floor(number);
  if (floored < -32768 || floored > 32767) return std::nullopt;
  return static_cast<std::int16_t>(floored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int16_t> number = glyph::ReadSettingNumber(text);
  const std::string_view trimmed = glyph::TrimProfileBlanks(text);
  if (number) {
    Check(OnlyNumberCharacters(trimmed));
    Check(glyph::ReadSettingNumber(glyph::NumberText(*number)) == number);
  }
  // Up to 15 characters a double holds the number exactly enough to floor.
  if (OnlyNumberCharacters(trimmed) && trimmed.size() <= 15) {
    Check(number == Expected(std::string(trimmed)));
  }
  return 0;
}
