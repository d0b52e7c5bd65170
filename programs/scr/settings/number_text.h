#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace glyph {

// Reads a setting's number text and floors it (2.7 gives 2, -0.5 gives -1).
// Accepted: blanks, an optional "+" or "-", decimal digits, optionally "."
// and more digits (at least one digit in all), blanks. Nothing else: no
// exponent, no hexadecimal, no digit grouping, no blank after the sign.
// Nothing when the text is no such number or the floored number lies
// outside -32768..32767. The arithmetic is exact, for digits of any length.
std::optional<std::int16_t> ReadSettingNumber(std::string_view text);

}  // namespace glyph
