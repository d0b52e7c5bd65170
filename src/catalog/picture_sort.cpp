#include <algorithm>

#include "catalog/catalogue.h"

namespace glyph {

// std::u16string compares code unit by code unit as unsigned 16-bit values,
// a prefix before the longer text, with no locale: capitals sort before small
// letters and digits compare as characters. Equal texts are interchangeable,
// so any sorting algorithm gives the one ascending order.
void SortPicturePaths(std::span<std::u16string> paths) {
  std::sort(paths.begin(), paths.end());
}

}  // namespace glyph
