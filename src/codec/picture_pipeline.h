#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <vector>

#include "base/surface.h"
#include "codec/byte_source.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/picture_decoder.h"
#include "codec/picture_result.h"

namespace glyph {

// Larger files are not pictures this program can show.
constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{1} << 30;

struct PicturePipelineOptions {
  std::uint64_t maxFileBytes = kMaxPictureFileBytes;
  // Bitmaps are read by the portable reader; when false they go to the
  // platform's decoder like GIF and metafiles.
  bool ownBitmapReader = true;
  // Bytes read before the kind is sniffed, and the step in which a JPEG's
  // segments before its first scan are read: a photograph's EXIF segment
  // (at most 64 KB) mostly comes with the first read. A file no longer is
  // read whole and never streamed.
  std::size_t firstReadBytes = std::size_t{64} << 10;
  // When set, a file cut short (a JPEG without its end, a GIF frame or
  // bitmap whose data stops early) shows what it holds, as far as its
  // decoder reaches, the output rows not reached painted in this colour,
  // and loads with cutShort set. When not, such a file fails as kTruncated
  // (the savers show only whole pictures).
  std::optional<Pixel> showCutShort = std::nullopt;
};

// Reads the whole of source, refusing more than maxBytes. On success bytes
// holds the file; a failure is kMissing, kUnreadable, kTooLarge or, for an
// empty file, kNotAPicture.
PictureResult ReadPictureFile(ByteSource& source, std::uint64_t maxBytes,
                              std::vector<std::uint8_t>* bytes);

// One way from a file to pixels for every platform: read with a size cap,
// sniff the kind from the content, check that the file is whole, then
// decode (a JPEG reduced in the DCT where that still covers the asked size
// and the platform does not take it; a bitmap by the portable reader;
// everything else by the platform's decoder), and turn a photo upright by
// its EXIF orientation.
//
// A JPEG the platform's decoder takes is not read whole first when that
// decoder streams: Load reads its segments up to the first scan, then the
// decoder reads the rest as it decodes, under the same cap. Nor is a
// progressive one of known size that the portable reduced decoder is to
// decode: that decoder reads it as it goes, holding one scan at a time,
// and when asked shows one cut short from the scans it read. A file that
// ends early is then found truncated by the decoder rather than by the
// completeness check.
//
// The asked size coverWidth x coverHeight is in upright pixels; when both
// are positive a larger picture may arrive reduced in proportion, still
// covering it. The result's natural size is the full upright size. The
// platform's decoder is asked for the size as stored (width and height
// exchanged for a photo stored on its side) and gives the pixels as stored.
// On failure the result says why, and target's contents are undefined:
// decode into a scratch surface when the caller's must stay as it was.
// Loads may run on several threads at once when the decoder allows it.
class PicturePipeline {
 public:
  explicit PicturePipeline(PictureDecoder& decoder, PicturePipelineOptions options = {})
      : decoder_(decoder), options_(options) {}

  PictureResult Load(ByteSource& source, int coverWidth, int coverHeight, Surface& target) const;
  PictureResult Load(std::istream& in, int coverWidth, int coverHeight, Surface& target) const;
  // The steps after reading, for a file already in memory.
  PictureResult Decode(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                       Surface& target) const;

 private:
  std::optional<PictureResult> LoadStreamedJpeg(ByteSource& source, std::int64_t size,
                                               std::vector<std::uint8_t>* start, bool* ended,
                                               int coverWidth, int coverHeight,
                                               Surface& target) const;
  PictureResult LoadStreamedProgressiveJpeg(ByteSource& source, std::int64_t size,
                                            std::span<const std::uint8_t> start,
                                            const JpegHeader& header, int reduction,
                                            int orientation, Surface& target) const;
  PictureResult DecodeJpeg(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Surface& target) const;
  PictureResult DecodeStoredJpeg(std::span<const std::uint8_t> file, int coverWidth,
                                 int coverHeight, Surface& target) const;
  PictureResult DecodeBitmapFile(std::span<const std::uint8_t> file, int coverWidth,
                                 int coverHeight, Surface& target) const;
  PictureResult DecodeWithPlatform(PictureKind kind, std::span<const std::uint8_t> file,
                                   int coverWidth, int coverHeight, Surface& target) const;
  PictureResult DecodeCutShort(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
                               int coverHeight, Surface& target) const;

  PictureDecoder& decoder_;
  PicturePipelineOptions options_;
};

}  // namespace glyph
