/*
 * Rewrites program paths as POSIX ones and cuts them at separators, as text alone.
 */
#include "platform/posix/posix_path.h"

#include "base/utf.h"

namespace glyph::posix {

std::string PosixPathOf(std::u16string_view path) {
  std::u16string text;
  text.reserve(path.size());
  for (char16_t c : path) {
    if (c == u'\\') c = u'/';
    // Tested after the conversion, so mixed runs shrink too: "a\/b" becomes "a/b".
    if (c == u'/' && !text.empty() && text.back() == u'/') continue;
    text.push_back(c);
  }
  return Utf16ToFileName(text);
}

SplitPattern SplitAtLastSeparator(const std::string& pattern) {
  const std::size_t slash = pattern.rfind('/');
  if (slash == std::string::npos) return {".", pattern};
  return {slash == 0 ? std::string("/") : pattern.substr(0, slash), pattern.substr(slash + 1)};
}

// The result points into path's own storage. "a/b//" gives "b", and "/" gives an empty name.
std::string_view LastComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace glyph::posix
