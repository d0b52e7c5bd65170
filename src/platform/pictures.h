#pragma once
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"

namespace glyph {

// Loads .bmp, .gif, .jpg and .wmf files.
class PictureLoader {
 public:
  virtual ~PictureLoader() = default;
  // Loads the picture at path into target, which takes its natural size in
  // pixels, over a black background (transparent parts stay black). Returns
  // the natural size. When the file is missing, unreadable, not a picture or
  // of zero size, returns false and leaves target and natural unchanged.
  //
  // When maxWidth and maxHeight are positive, a larger picture may be decoded
  // smaller (keeping its proportions, at least maxWidth x maxHeight when
  // scaled to cover) to save memory; *natural still receives the full size.
  virtual bool Load(const std::u16string& path, Surface& target, PictureSize* natural,
                    int maxWidth = 0, int maxHeight = 0) = 0;

  // What LoadShowingCutShort came to.
  struct Outcome {
    bool loaded = false;
    bool cutShort = false;  // loaded, but the file ends before its picture does
    PictureSize natural;
    // Not loaded because a decoder refused the file: the decoder's own
    // words ("its data is corrupt", "the metafile player (libwmf) is not
    // installed"), where the loader has them; "" otherwise.
    std::string decoderReason;
  };
  // Loads as Load, but a file cut short (its data ending before the
  // picture its headers promise) loads as far as its data reaches where
  // the loader can decode a part, the output rows its data does not reach
  // painted `unreached`, and comes back with cutShort set. A loader that
  // cannot (the default) fails such a file, as Load does.
  virtual Outcome LoadShowingCutShort(const std::u16string& path, Surface& target,
                                      [[maybe_unused]] Pixel unreached, int maxWidth = 0,
                                      int maxHeight = 0) {
    Outcome outcome;
    outcome.loaded = Load(path, target, &outcome.natural, maxWidth, maxHeight);
    return outcome;
  }
};

}  // namespace glyph
