#include "codec/picture_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "base/memory_surface.h"
#include "base/raster.h"
#include "codec/bitmap_reader.h"
#include "codec/exif_orientation.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/picture_orientation.h"

namespace glyph {
namespace {

// Chunk of a read whose size the source does not know.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;

bool BothPositive(int w, int h) { return w > 0 && h > 0; }

}  // namespace

PictureResult ReadPictureFile(ByteSource& source, std::uint64_t maxBytes,
                              std::vector<std::uint8_t>* bytes) {
  switch (source.Open()) {
    case ByteSource::Opened::kOpen: break;
    case ByteSource::Opened::kMissing: return PictureResult::Failed(PictureFailure::kMissing);
    case ByteSource::Opened::kUnreadable:
      return PictureResult::Failed(PictureFailure::kUnreadable);
  }
  const std::int64_t size = source.Size();
  if (size > 0 && static_cast<std::uint64_t>(size) > maxBytes) {
    return PictureResult::Failed(PictureFailure::kTooLarge);
  }
  bytes->clear();
  // The largest buffer a read needs: one byte over the cap tells a file at
  // the cap from a larger one.
  const std::uint64_t limit = std::min<std::uint64_t>(maxBytes, SIZE_MAX - 1) + 1;
  try {
    // One byte past the known size, so that a file that grew is still read
    // to its end and measured against the cap.
    std::size_t capacity = size > 0 ? static_cast<std::size_t>(size) + 1 : kReadChunk;
    for (;;) {
      if (bytes->size() == capacity) capacity += std::max(capacity / 2, kReadChunk);
      const std::size_t done = bytes->size();
      bytes->resize(static_cast<std::size_t>(std::min<std::uint64_t>(capacity, limit)));
      const std::int64_t got = source.Read(bytes->data() + done, bytes->size() - done);
      if (got < 0) return PictureResult::Failed(PictureFailure::kUnreadable);
      bytes->resize(done + static_cast<std::size_t>(got));
      if (bytes->size() > maxBytes) return PictureResult::Failed(PictureFailure::kTooLarge);
      if (got == 0) break;
    }
  } catch (const std::bad_alloc&) {
    return PictureResult::Failed(PictureFailure::kTooLarge);
  }
  if (bytes->empty()) return PictureResult::Failed(PictureFailure::kNotAPicture, "empty file");
  return {};
}

PictureResult PicturePipeline::Load(ByteSource& source, int coverWidth, int coverHeight,
                                    Surface& target) const {
  std::vector<std::uint8_t> bytes;
  PictureResult read = ReadPictureFile(source, options_.maxFileBytes, &bytes);
  if (!read) return read;
  return Decode(bytes, coverWidth, coverHeight, target);
}

PictureResult PicturePipeline::Load(std::istream& in, int coverWidth, int coverHeight,
                                    Surface& target) const {
  StreamByteSource source(in);
  return Load(source, coverWidth, coverHeight, target);
}

PictureResult PicturePipeline::Decode(std::span<const std::uint8_t> file, int coverWidth,
                                      int coverHeight, Surface& target) const {
  if (file.empty()) return PictureResult::Failed(PictureFailure::kNotAPicture, "empty file");
  const PictureKind kind = SniffPicture(file);
  if (kind == PictureKind::kUnknown) return PictureResult::Failed(PictureFailure::kNotAPicture);
  if (!PictureLooksComplete(kind, file)) return PictureResult::Failed(PictureFailure::kTruncated);
  if (!BothPositive(coverWidth, coverHeight)) coverWidth = coverHeight = 0;
  PictureResult result;
  if (kind == PictureKind::kJpeg) {
    result = DecodeJpeg(file, coverWidth, coverHeight, target);
  } else if (kind == PictureKind::kBitmap && options_.ownBitmapReader) {
    result = DecodeBitmapFile(file, coverWidth, coverHeight, target);
  } else {
    result = DecodeWithPlatform(kind, file, coverWidth, coverHeight, target);
  }
  result.kind = kind;
  return result;
}

PictureResult PicturePipeline::DecodeJpeg(std::span<const std::uint8_t> file, int coverWidth,
                                          int coverHeight, Surface& target) const {
  // Decoded as stored, to cover the asked size once turned upright.
  const int orientation = ReadExifOrientation(file);
  if (SwapsSides(orientation)) std::swap(coverWidth, coverHeight);
  PictureResult result = DecodeStoredJpeg(file, coverWidth, coverHeight, target);
  if (!result || orientation == kUpright) return result;
  MemorySurface stored;
  if (!stored.Resize(target.Width(), target.Height())) {
    return PictureResult::Failed(PictureFailure::kTooLarge, "no memory for the picture");
  }
  BlockCopy(target, 0, 0, target.Width(), target.Height(), stored, 0, 0);
  if (!TurnUpright(stored, orientation, target)) {
    return PictureResult::Failed(PictureFailure::kTooLarge, "no memory for the picture");
  }
  result.natural = UprightSize(result.natural, orientation);
  result.orientation = orientation;
  return result;
}

PictureResult PicturePipeline::DecodeStoredJpeg(std::span<const std::uint8_t> file,
                                                int coverWidth, int coverHeight,
                                                Surface& target) const {
  JpegHeader header;
  if (ReadJpegHeader(file, &header)) {
    const PictureSize natural{header.width, header.height};
    const int reduction =
        ChooseJpegReduction(header.width, header.height, coverWidth, coverHeight);
    // Reduced in the DCT when that saves memory; at natural size the
    // platform's decoder is the reference.
    if (reduction > 1 &&
        !decoder_.TakesJpeg(header.progressive, natural, coverWidth, coverHeight) &&
        DecodeJpegReduced(file, reduction, target) == JpegDecodeStatus::kOk) {
      PictureResult result;
      result.natural = natural;
      return result;
    }
  }
  return DecodeWithPlatform(PictureKind::kJpeg, file, coverWidth, coverHeight, target);
}

PictureResult PicturePipeline::DecodeBitmapFile(std::span<const std::uint8_t> file,
                                                int coverWidth, int coverHeight,
                                                Surface& target) const {
  PictureResult result;
  const BitmapStatus status = DecodeBitmap(file, coverWidth, coverHeight, target, &result.natural);
  if (status != BitmapStatus::kOk) {
    const bool large = status == BitmapStatus::kTooLarge || status == BitmapStatus::kNoMemory;
    return PictureResult::Failed(large ? PictureFailure::kTooLarge : PictureFailure::kUndecodable,
                                 BitmapStatusText(status));
  }
  return result;
}

PictureResult PicturePipeline::DecodeWithPlatform(PictureKind kind,
                                                  std::span<const std::uint8_t> file,
                                                  int coverWidth, int coverHeight,
                                                  Surface& target) const {
  PictureSize natural;
  std::string reason;
  if (!decoder_.Decode(kind, file, coverWidth, coverHeight, target, &natural, &reason)) {
    return PictureResult::Failed(PictureFailure::kUndecodable, std::move(reason));
  }
  if (natural.width <= 0 || natural.height <= 0 || target.Width() <= 0 || target.Height() <= 0) {
    return PictureResult::Failed(PictureFailure::kUndecodable, "no pixels");
  }
  PictureResult result;
  result.natural = natural;
  return result;
}

}  // namespace glyph
