#include "catalog/free_positions.h"

namespace glyph {
namespace {

std::size_t LowBit(std::size_t i) { return i & (~i + 1); }

}  // namespace

FreePositions::FreePositions(std::size_t count) : tree_(count + 1, 0), remaining_(count) {
  // Every position starts free: build the tree of ones in linear time.
  for (std::size_t i = 1; i <= count; ++i) {
    tree_[i] += 1;
    const std::size_t parent = i + LowBit(i);
    if (parent <= count) tree_[parent] += tree_[i];
  }
  while (highestStep_ * 2 <= count) highestStep_ *= 2;
}

std::size_t FreePositions::TakeKth(std::size_t k) {
  // Descend from the largest step: position ends as the last index whose
  // prefix of free counts is still below k, so position + 1 is the k-th.
  const std::size_t count = tree_.size() - 1;
  std::size_t position = 0;
  for (std::size_t step = highestStep_; step > 0; step /= 2) {
    const std::size_t next = position + step;
    if (next <= count && tree_[next] < k) {
      position = next;
      k -= tree_[next];
    }
  }
  const std::size_t taken = position + 1;
  for (std::size_t i = taken; i <= count; i += LowBit(i)) tree_[i] -= 1;
  --remaining_;
  return taken;
}

}  // namespace glyph
