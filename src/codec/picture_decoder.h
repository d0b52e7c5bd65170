#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/picture_size.h"
#include "base/surface.h"
#include "codec/byte_source.h"
#include "codec/picture_signature.h"

namespace glyph {

// How a JPEG read from a stream came out.
enum class StreamedJpeg {
  kDeclined,  // this decoder does not stream; nothing was read
  kDecoded,
  kTruncated,  // the file ended before the picture did
  kCutShort,   // the same, with the part reached shown (asked for by unreached)
  kFailed,     // corrupt, too large for memory, or a read failed
};

// The decoding a platform offers for the picture kinds the portable code
// does not decode itself. The picture pipeline calls it once a file has been
// read, sniffed and found complete, with the pixels as the file stores them:
// the pipeline turns a photo upright afterwards.
class PictureDecoder {
 public:
  virtual ~PictureDecoder() = default;

  // Decodes the whole file, of the kind sniffed, onto target over black
  // (transparent parts stay black) or over the paper the platform's decoder
  // was made with: at its natural size, or, when coverWidth
  // and coverHeight are both positive, possibly reduced in proportion while
  // still covering coverWidth x coverHeight. *natural receives the full size.
  // On failure returns false with a short reason for a person ("not a GIF
  // the decoder can read"); target's contents are then undefined.
  virtual bool Decode(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
                      int coverHeight, Surface& target, PictureSize* natural,
                      std::string* reason) = 0;

  // Whether this decoder should decode a JPEG of the given frame (sizes as
  // stored), of fileBytes bytes (-1 when not known yet), rather than the
  // portable reduced decoder. The pipeline asks only when the reduced
  // decoder could serve; a JPEG it takes is always the platform's.
  virtual bool TakesJpeg([[maybe_unused]] bool progressive, [[maybe_unused]] PictureSize natural,
                         [[maybe_unused]] std::int64_t fileBytes, [[maybe_unused]] int coverWidth,
                         [[maybe_unused]] int coverHeight) const {
    return false;
  }

  // How a whole-file decode of a file cut short came out.
  enum class Partial { kDecoded, kCutShort, kFailed };

  // Decodes a file the pipeline found cut short (fewer bytes than its
  // headers promise), for a caller that shows what a file holds: as Decode,
  // but the rows the data reaches are kept and every output row it does not
  // reach is painted `unreached` (kCutShort). kFailed, the default, when
  // this decoder cannot show part of a picture or the data reaches no row;
  // the pipeline then reports the file truncated.
  virtual Partial DecodeCutShort([[maybe_unused]] PictureKind kind,
                                 [[maybe_unused]] std::span<const std::uint8_t> file,
                                 [[maybe_unused]] int coverWidth, [[maybe_unused]] int coverHeight,
                                 [[maybe_unused]] Surface& target,
                                 [[maybe_unused]] PictureSize* natural,
                                 [[maybe_unused]] std::string* reason,
                                 [[maybe_unused]] Pixel unreached) {
    return Partial::kFailed;
  }

  // Threads the portable reduced decoder may take for a JPEG this decoder
  // declined (DecodeJpegReducedParallel); 1 keeps it on the calling one.
  virtual int ReducedJpegThreads() const { return 1; }

  // Decodes a JPEG while reading it: start holds the file's first bytes
  // (every segment before the first scan), already read from rest, and the
  // decoder reads the rest from rest as it needs it, in bounded pieces,
  // stopping at the end of the image. Otherwise as Decode. A read that fails
  // (-1) ends in kFailed: the caller knows why. The pipeline asks only for
  // a JPEG that this decoder, not the portable reduced one, is to decode;
  // one declined is read whole and given to Decode.
  // With unreached given, a file that ends early keeps the rows it reached,
  // the others painted *unreached, and comes out kCutShort (kTruncated when
  // it reached none).
  virtual StreamedJpeg DecodeJpegStream(
      [[maybe_unused]] std::span<const std::uint8_t> start, [[maybe_unused]] ByteSource& rest,
      [[maybe_unused]] int coverWidth, [[maybe_unused]] int coverHeight,
      [[maybe_unused]] Surface& target, [[maybe_unused]] PictureSize* natural,
      [[maybe_unused]] std::string* reason, [[maybe_unused]] const Pixel* unreached) {
    return StreamedJpeg::kDeclined;
  }
};

}  // namespace glyph
