#include <algorithm>

#include "catalog/catalog.h"

namespace glyph {

// std::u16string compares code unit by code unit as unsigned 16-bit values,
// a prefix before the longer text, with no locale: capitals sort before small
// letters and digits compare as characters. Equal texts are interchangeable,
// so any sorting algorithm gives the one ascending order.
void SortPicturePaths(SaverState& state) {
  const std::size_t count =
      std::min(state.picturePaths.size(),
               static_cast<std::size_t>(std::max<int>(state.pictureCount, 0)));
  std::sort(state.picturePaths.begin(), state.picturePaths.begin() + count);
}

}  // namespace glyph
