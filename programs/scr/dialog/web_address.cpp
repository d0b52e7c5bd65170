/*
 * Accepts an address by its scheme, then by the first character after it, then by a scan of the
 * whole text.
 */
#include "scr/dialog/web_address.h"

#include "base/ascii.h"

namespace glyph::dialog {

namespace {

// Only the text is folded, so the prefix must already be in lower case.
bool StartsWithFolded(std::u16string_view text, std::u16string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    if (AsciiLower(text[i]) != lowerPrefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(std::u16string_view address) {
  size_t rest = 0;
  if (StartsWithFolded(address, u"https://")) {
    rest = 8;
  } else if (StartsWithFolded(address, u"http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (rest >= address.size() || address[rest] == u'/') return false;
  for (char16_t c : address) {
    if (c <= u' ' || c == 0x7F) return false;
  }
  return true;
}

}  // namespace glyph::dialog
