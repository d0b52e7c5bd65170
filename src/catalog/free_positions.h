#pragma once
#include <cstddef>
#include <vector>

namespace glyph {

// The positions 1..n of a showing order still free to place, with the k-th
// free one found and taken in O(log n) (a Fenwick tree of free counts).
// Taking the k-th free position gives exactly the position a walk from 1
// that counts the free ones would reach.
class FreePositions {
 public:
  explicit FreePositions(std::size_t count);
  // Takes and returns the k-th free position, 1 <= k <= Remaining().
  std::size_t TakeKth(std::size_t k);
  std::size_t Remaining() const { return remaining_; }

 private:
  std::vector<std::size_t> tree_;  // tree_[i]: free positions in (i - lowbit(i), i]
  std::size_t highestStep_ = 1;    // the largest power of two <= count
  std::size_t remaining_;
};

}  // namespace glyph
