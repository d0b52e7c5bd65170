/*
 * Stores the paths and leaves sorting and ordering to SortPicturePaths and FillShowOrder; a
 * changed path list has an empty order until BuildShowOrder runs again.
 */
#include "catalog/catalogue.h"

namespace glyph {

const std::u16string* Catalogue::PathAt(int position) const {
  if (position < 1 || position > Count()) return nullptr;
  return &paths_[static_cast<std::size_t>(position) - 1];
}

void Catalogue::Clear() {
  paths_.clear();
  showOrder_.clear();
}

bool Catalogue::Append(std::u16string path) {
  if (Full()) return false;
  paths_.push_back(std::move(path));
  showOrder_.clear();
  return true;
}

void Catalogue::Sort() {
  SortPicturePaths(paths_);
  showOrder_.clear();
}

void Catalogue::BuildShowOrder(std::int16_t changeMode, RandomSource& random) {
  // FillShowOrder skips places the list lacks, so the order gets its full size first.
  showOrder_.assign(paths_.size(), 0);
  FillShowOrder(showOrder_, Count(), changeMode, random);
}

}  // namespace glyph
