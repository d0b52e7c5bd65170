#include "saver/slide_cycle.h"

#include <utility>
#include <vector>

#include "catalog/catalog.h"

namespace glyph {

SlideCycle::SlideCycle(SaverState& state, RandomSource& random, PictureLoad load)
    : state_(state), random_(random), load_(std::move(load)) {}

bool SlideCycle::LoadNextPicture() {
  const int count = state_.pictureCount;
  if (count <= 0) return false;
  // Catalogue entries tried by this call: a random order rebuilt half-way
  // may come back to some before reaching others, so failures are counted
  // per entry, not per try. Every entry is reached within two passes.
  std::vector<bool> failed(static_cast<std::size_t>(count) + 1, false);
  int failures = 0;
  for (int tries = 0; tries < 2 * count && failures < count; ++tries) {
    const std::int32_t position = Advance();
    const bool valid = position >= 1 && position <= count &&
                       static_cast<std::size_t>(position) <= state_.picturePaths.size();
    if (valid && load_(state_.picturePaths[static_cast<std::size_t>(position) - 1])) {
      shownPosition_ = position;
      EndPassIfLast();
      return true;
    }
    if (valid && !failed[static_cast<std::size_t>(position)]) {
      failed[static_cast<std::size_t>(position)] = true;
      ++failures;
    } else if (!valid) {
      ++failures;  // a broken order entry counts as a failure of its own
    }
    EndPassIfLast();
  }
  return false;
}

std::u16string SlideCycle::NextPath() const {
  const std::size_t place = static_cast<std::size_t>(showIndex_) + 1;
  if (showIndex_ < 0 || place > state_.showOrder.size()) return {};
  const std::int32_t position = state_.showOrder[place - 1];
  if (position < 1 || static_cast<std::size_t>(position) > state_.picturePaths.size()) return {};
  return state_.picturePaths[static_cast<std::size_t>(position) - 1];
}

std::int32_t SlideCycle::Advance() {
  ++showIndex_;
  if (showIndex_ < 1 || static_cast<std::size_t>(showIndex_) > state_.showOrder.size()) {
    return 0;
  }
  return state_.showOrder[static_cast<std::size_t>(showIndex_) - 1];
}

void SlideCycle::EndPassIfLast() {
  if (showIndex_ < state_.pictureCount) return;
  if (state_.pictureCount != 1) BuildShowOrder(state_, random_);
  showIndex_ = 0;
}

}  // namespace glyph
