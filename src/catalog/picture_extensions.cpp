/*
 * Finds a picture's kind by cutting the last extension off its file name and searching
 * kPictureExtensions row by row. The views returned point at the table's constant text, not into
 * the name, so they stay valid after the name is gone.
 */
#include "catalog/picture_extensions.h"

#include <algorithm>

#include "base/ascii.h"

namespace glyph {

std::string_view PictureKindOfName(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  // The folders are cut off by now, so the dot in a.jpg/readme is not taken for an extension.
  const std::size_t dot = fileName.find_last_of('.');
  // A name that is all extension is a hidden file, not a picture's name.
  if (dot == std::string_view::npos || dot == 0) return {};
  return PictureKindOfExtension(fileName.substr(dot));
}

std::string_view PictureKindOfExtension(std::string_view extension) {
  for (const PictureExtension& row : kPictureExtensions) {
    if (AsciiEqualIgnoringCase(extension, row.extension)) return row.kind;
  }
  return {};
}

std::vector<std::string_view> PictureKindNames() {
  std::vector<std::string_view> kinds;
  for (const PictureExtension& row : kPictureExtensions) {
    if (std::find(kinds.begin(), kinds.end(), row.kind) == kinds.end()) kinds.push_back(row.kind);
  }
  return kinds;
}

}  // namespace glyph
