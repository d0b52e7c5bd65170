#pragma once
#include <string_view>

namespace glyph::posix {

// Whether a file name matches the wildcard of a listing pattern, as the
// Windows listing matches a long name: "*" stands for any run of characters
// (none included), "?" for exactly one 16-bit code unit, ASCII letters match
// either case and every other character matches only itself. "*.*" matches
// every name, with or without a dot. Not reproduced: matches through 8.3
// short names ("*.jpg" finding "a.jpeg") and the other DOS quirks of "<",
// ">" and '"'.
bool WildcardMatches(std::u16string_view wildcard, std::u16string_view name);

}  // namespace glyph::posix
