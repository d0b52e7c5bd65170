#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "base/random.h"
#include "catalog/catalogue.h"

namespace glyph {

// The saver's walk through the showing order: ShowIndex is the 1-based
// position in ShowOrder of the picture now shown, 0 before the first and
// again after the last picture of a pass. When the last picture of a pass
// has been loaded a new order is built at once (unless there is only one
// picture, which is simply loaded again each time).
//
// A picture that cannot be loaded (removed, unreadable, not a picture, of
// zero size) is skipped to the next one of the order. A call gives up once
// every catalogue entry has failed, so a catalogue that nothing can be
// loaded from costs one try per entry, never an endless loop.
class SlideCycle {
 public:
  // Loads the picture at a path into the saver's picture surface; false
  // when it cannot be shown (the surface then keeps the picture before).
  using PictureLoad = std::function<bool(const std::u16string& path)>;

  // changeMode is the showing order of every new pass (0 sequential, any
  // other value random).
  SlideCycle(Catalogue& catalogue, std::int16_t changeMode, RandomSource& random,
             PictureLoad load);

  // Advances to the next picture that loads. False when none of the
  // catalogue loads; ShowIndex has then moved on past the entries tried.
  bool LoadNextPicture();

  // The path the next LoadNextPicture tries first (the order for the next
  // pass is already built when a pass ends); empty when there is none.
  std::u16string NextPath() const;

  std::int32_t ShowIndex() const { return showIndex_; }
  // The catalogue position (1-based) of the picture loaded last; 0 before.
  std::int32_t ShownPosition() const { return shownPosition_; }

 private:
  // Moves to the next position of the order and returns its catalogue
  // position, rebuilding the order after the last one of a pass.
  std::int32_t Advance();
  void EndPassIfLast();

  Catalogue& catalogue_;
  std::int16_t changeMode_;
  RandomSource& random_;
  PictureLoad load_;
  std::int32_t showIndex_ = 0;
  std::int32_t shownPosition_ = 0;
};

}  // namespace glyph
