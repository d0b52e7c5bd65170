#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/random.h"

namespace glyph {

// The catalogue's upper bound: its count is stored as a signed 16-bit
// number, and so are the positions of the showing order.
constexpr int kMaxPictures = 32767;

// The pictures the saver shows: their full paths (catalogue positions
// 1..Count()) and the showing order over them. The count is the size of
// the list. The paths change only through Clear, Append and Sort; each of
// these drops the showing order, which must then be built again.
class Catalogue {
 public:
  int Count() const { return static_cast<int>(paths_.size()); }
  bool Empty() const { return paths_.empty(); }
  bool Full() const { return Count() >= kMaxPictures; }
  const std::vector<std::u16string>& Paths() const { return paths_; }
  // The path at a 1-based catalogue position; nothing outside 1..Count().
  const std::u16string* PathAt(int position) const;

  void Clear();
  // Adds a path at position Count() + 1; false (nothing added) when full.
  // A failed allocation throws and leaves the catalogue as it was.
  bool Append(std::u16string path);
  void Sort();

  // Builds the showing order afresh for every position: 1..Count(), or for
  // any changeMode other than 0 a random permutation.
  void BuildShowOrder(std::int16_t changeMode, RandomSource& random);
  // Takes an order made elsewhere as it is; its entries are checked when
  // they are read.
  void SetShowOrder(std::vector<std::int16_t> order) { showOrder_ = std::move(order); }
  // ShowOrder()[p - 1] is the catalogue position of the p-th picture.
  const std::vector<std::int16_t>& ShowOrder() const { return showOrder_; }

 private:
  std::vector<std::u16string> paths_;
  std::vector<std::int16_t> showOrder_;
};

// Ascending order of 16-bit code units, no locale.
void SortPicturePaths(std::span<std::u16string> paths);

// Writes order[0..count-1]: 1..count, or (changeMode != 0) a uniform random
// permutation with the clock mixed in before every draw. A place the order
// lacks is skipped; the rest is still computed and written.
void FillShowOrder(std::span<std::int16_t> order, int count, std::int16_t changeMode,
                   RandomSource& random);

}  // namespace glyph
