/*
 * Joins and cuts folder texts by their separators alone, without asking the file system;
 * ParentPath takes the folder back out of a pattern that KindPattern made.
 */
#include "catalog/catalog.h"

namespace glyph {

std::u16string WithTrailingBackslash(std::u16string_view path) {
  std::u16string result(path);
  // Only space characters count as blanks; tabs and the like stay.
  while (!result.empty() && result.back() == u' ') result.pop_back();
  // An empty or all-blank path becomes a lone backslash.
  if (result.empty() || result.back() != u'\\') result.push_back(u'\\');
  return result;
}

std::u16string ParentPath(std::u16string_view path) {
  const std::size_t last = path.find_last_of(u":\\");
  if (last == std::u16string_view::npos) return {};
  std::u16string result(path.substr(0, last + 1));
  if (result.back() == u'\\') result.pop_back();
  return result;
}

std::u16string KindPattern(std::u16string_view folder, const PictureKindEntry& kind) {
  std::u16string pattern(folder);
  pattern.push_back(u'\\');
  pattern.append(kind.pattern);
  return pattern;
}

}  // namespace glyph
