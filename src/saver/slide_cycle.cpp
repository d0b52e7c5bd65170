#include "saver/slide_cycle.h"

#include <utility>
#include <vector>


namespace glyph {

SlideCycle::SlideCycle(Catalogue& catalogue, std::int16_t changeMode, RandomSource& random,
                       PictureLoad load)
    : catalogue_(catalogue), changeMode_(changeMode), random_(random), load_(std::move(load)) {}

bool SlideCycle::LoadNextPicture() {
  const int count = catalogue_.Count();
  if (count <= 0) return false;
  // Catalogue entries tried by this call: a random order rebuilt half-way
  // may come back to some before reaching others, so failures are counted
  // per entry, not per try. Every entry is reached within two passes.
  std::vector<bool> failed(static_cast<std::size_t>(count) + 1, false);
  int failures = 0;
  for (int tries = 0; tries < 2 * count && failures < count; ++tries) {
    const std::int32_t position = Advance();
    const std::u16string* path = catalogue_.PathAt(position);
    const bool valid = path != nullptr;
    if (valid && load_(*path)) {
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
  const std::vector<std::int16_t>& order = catalogue_.ShowOrder();
  if (showIndex_ < 0 || place > order.size()) return {};
  const std::u16string* path = catalogue_.PathAt(order[place - 1]);
  return path ? *path : std::u16string();
}

std::int32_t SlideCycle::Advance() {
  ++showIndex_;
  const std::vector<std::int16_t>& order = catalogue_.ShowOrder();
  if (showIndex_ < 1 || static_cast<std::size_t>(showIndex_) > order.size()) return 0;
  return order[static_cast<std::size_t>(showIndex_) - 1];
}

void SlideCycle::EndPassIfLast() {
  if (showIndex_ < catalogue_.Count()) return;
  if (catalogue_.Count() != 1) catalogue_.BuildShowOrder(changeMode_, random_);
  showIndex_ = 0;
}

}  // namespace glyph
