#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"
#include "codec/picture_signature.h"

namespace glyph {

// The decoding a platform offers for the picture kinds the portable code
// does not decode itself. The picture pipeline calls it once a file has been
// read, sniffed and found complete, with the pixels as the file stores them:
// the pipeline turns a photo upright afterwards.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;

  // Decodes the whole file, of the kind sniffed, onto target over black
  // (transparent parts stay black): at its natural size, or, when coverWidth
  // and coverHeight are both positive, possibly reduced in proportion while
  // still covering coverWidth x coverHeight. *natural receives the full size.
  // On failure returns false with a short reason for a person ("not a GIF
  // the decoder can read"); target's contents are then undefined.
  virtual bool Decode(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
                      int coverHeight, Surface& target, PictureSize* natural,
                      std::string* reason) = 0;

  // Whether this decoder should decode a JPEG of the given frame (sizes as
  // stored) rather than the portable reduced decoder. The pipeline asks
  // only when the reduced decoder could serve; a JPEG it declines is always
  // the platform's.
  virtual bool TakesJpeg([[maybe_unused]] bool progressive, [[maybe_unused]] PictureSize natural,
                         [[maybe_unused]] int coverWidth,
                         [[maybe_unused]] int coverHeight) const {
    return false;
  }
};

}  // namespace glyph
