#include "platform/posix/wildcard_match.h"

#include <cstddef>

#include "base/ascii.h"

namespace glyph::posix {
namespace {

bool SameCharacter(char16_t wild, char16_t c) {
  return wild == u'?' || AsciiUpper(wild) == AsciiUpper(c);
}

}  // namespace

bool WildcardMatches(std::u16string_view wildcard, std::u16string_view name) {
  if (wildcard == u"*.*") wildcard = u"*";
  // Greedy match that backs up to the last "*" on a mismatch: the "*" then
  // takes one more character. Linear in practice, at worst the product of
  // the two lengths.
  std::size_t w = 0;
  std::size_t n = 0;
  std::size_t starAt = std::u16string_view::npos;
  std::size_t resumeAt = 0;
  while (n < name.size()) {
    if (w < wildcard.size() && wildcard[w] == u'*') {
      starAt = w++;
      resumeAt = n;
    } else if (w < wildcard.size() && SameCharacter(wildcard[w], name[n])) {
      ++w;
      ++n;
    } else if (starAt != std::u16string_view::npos) {
      w = starAt + 1;
      n = ++resumeAt;
    } else {
      return false;
    }
  }
  while (w < wildcard.size() && wildcard[w] == u'*') ++w;
  return w == wildcard.size();
}

}  // namespace glyph::posix
