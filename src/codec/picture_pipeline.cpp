/*
 * Takes a picture from a byte source to upright pixels under a size cap. Load opens the source and
 * reads a first piece; a JPEG that has not ended by then may be streamed, the rest of the file
 * going to a decoder through CappedSource. Otherwise the remaining bytes are appended to the same
 * buffer, and Decode checks them and picks a decoder. A streaming attempt may fall back to the
 * whole-file path only while that buffer still holds everything read from the source. JPEG pixels
 * from either path go through TurnedUpright, which also corrects the natural size.
 */
#include "codec/picture_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <string>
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

// A JPEG whose segments before the first scan are longer is read whole.
constexpr std::size_t kMaxStreamedHeaders = std::size_t{1} << 20;

bool BothPositive(int w, int h) { return w > 0 && h > 0; }

// Refuses a file by its stated size before any byte is read. A size of 0 or -1 passes here, and
// the cap is then enforced while reading. *size is set only when the source opened.
PictureResult OpenPictureFile(ByteSource& source, std::uint64_t maxBytes, std::int64_t* size) {
  switch (source.Open()) {
    case ByteSource::Opened::kOpen: break;
    case ByteSource::Opened::kMissing: return PictureResult::Failed(PictureFailure::kMissing);
    case ByteSource::Opened::kUnreadable:
      return PictureResult::Failed(PictureFailure::kUnreadable);
  }
  *size = source.Size();
  if (*size > 0 && static_cast<std::uint64_t>(*size) > maxBytes) {
    return PictureResult::Failed(PictureFailure::kTooLarge);
  }
  return {};
}

// Appends source's bytes to *bytes until the source ends (*ended) or
// *bytes holds `until` bytes, refusing more than maxBytes in all. size is
// the source's own idea of its size (-1: unknown).
PictureResult ReadOn(ByteSource& source, std::int64_t size, std::uint64_t maxBytes,
                     std::size_t until, std::vector<std::uint8_t>* bytes, bool* ended) {
  *ended = false;
  // The largest buffer a read needs: one byte over the cap tells a file at
  // the cap from a larger one.
  const std::uint64_t limit = std::min<std::uint64_t>(maxBytes, SIZE_MAX - 1) + 1;
  // With maxBytes 100 the buffer may grow to 101 bytes: a file of 100 then gets a last read that
  // returns 0, while a longer one fills byte 101 and is refused.
  const std::size_t stop = static_cast<std::size_t>(std::min<std::uint64_t>(until, limit));
  try {
    // One byte past the known size, so that a file that grew is still read
    // to its end and measured against the cap.
    std::size_t capacity =
        std::max(bytes->size(), size > 0 ? static_cast<std::size_t>(size) + 1 : kReadChunk);
    // Reaching stop leaves *ended false even if the file has no more bytes, as only a read of 0
    // shows the end.
    while (bytes->size() < stop) {
      if (bytes->size() >= capacity) capacity += std::max(capacity / 2, kReadChunk);
      const std::size_t done = bytes->size();
      // The vector is widened to make room for the read and cut back to what arrived, so after a
      // failed read it may still end in filler that is not from the file.
      bytes->resize(std::min(capacity, stop));
      const std::int64_t got = source.Read(bytes->data() + done, bytes->size() - done);
      if (got < 0) return PictureResult::Failed(PictureFailure::kUnreadable);
      bytes->resize(done + static_cast<std::size_t>(got));
      if (bytes->size() > maxBytes) return PictureResult::Failed(PictureFailure::kTooLarge);
      if (got == 0) {
        *ended = true;
        break;
      }
    }
  } catch (const std::bad_alloc&) {
    // Running out of memory counts as a file too large to hold.
    return PictureResult::Failed(PictureFailure::kTooLarge);
  }
  return {};
}

// The rest of a file that a decoder streams: its bytes count against the
// cap after the `already` read before, and it remembers why reading
// stopped, which the decoder only sees as a failed read.
class CappedSource final : public ByteSource {
 public:
  // already must not exceed maxBytes, or the room left would wrap round to a huge number; ReadOn
  // has refused such a start before this is built.
  CappedSource(ByteSource& file, std::uint64_t already, std::uint64_t maxBytes)
      : file_(file), count_(already), max_(maxBytes) {}

  Opened Open() override { return Opened::kOpen; }
  std::int64_t Size() override { return file_.Size(); }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    // Both failures are lasting: once a read has failed or passed the cap, later calls to Read
    // fail too and file_ is not touched.
    if (tooLarge_ || readFailed_) return -1;
    // One byte over the cap tells a file at the cap from a larger one.
    const std::uint64_t room = max_ - count_;
    // With 10 bytes of room and a request for 4096, 11 are asked for; if all 11 arrive, count_ is
    // one over max_. As room is below size here, the new size still fits the buffer.
    if (room < size) size = static_cast<std::size_t>(room) + 1;
    const std::int64_t got = file_.Read(buffer, size);
    if (got < 0) {
      readFailed_ = true;
      return -1;
    }
    count_ += static_cast<std::uint64_t>(got);
    if (count_ > max_) {
      tooLarge_ = true;
      return -1;
    }
    return got;
  }
  // Parts of the file already read through Read, read again: the cap was
  // counted the first time.
  bool ReadsAtOffsets() const override { return file_.ReadsAtOffsets(); }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override {
    if (readFailed_) return -1;
    const std::int64_t got = file_.ReadAt(offset, buffer, size);
    if (got < 0) readFailed_ = true;
    return got;
  }

  bool TooLarge() const { return tooLarge_; }
  bool ReadFailed() const { return readFailed_; }

 private:
  ByteSource& file_;
  std::uint64_t count_;
  std::uint64_t max_;
  bool tooLarge_ = false;
  bool readFailed_ = false;
};

// A JPEG decoded as stored, turned upright by its orientation.
PictureResult TurnedUpright(PictureResult result, int orientation, Surface& target) {
  // A failed result passes through untouched, so callers need not check it first; upright is
  // already the default in result.orientation.
  if (!result || orientation == kUpright) return result;
  MemorySurface stored;
  if (!stored.Resize(target.Width(), target.Height())) {
    return PictureResult::Failed(PictureFailure::kTooLarge, "no memory for the picture");
  }
  // TurnUpright resizes its output before reading its input, so target cannot be both. The copy
  // means that two full pictures are held for a while.
  BlockCopy(target, 0, 0, target.Width(), target.Height(), stored, 0, 0);
  if (!TurnUpright(stored, orientation, target)) {
    return PictureResult::Failed(PictureFailure::kTooLarge, "no memory for the picture");
  }
  // natural comes in as stored: 4000 x 3000 with orientation 6 goes out as 3000 x 4000.
  result.natural = UprightSize(result.natural, orientation);
  result.orientation = orientation;
  return result;
}

}  // namespace

// Success means that the whole file was read: with SIZE_MAX as the limit, ReadOn stops only at the
// end or with a failure. What bytes held before is dropped once the source is open and its size
// accepted.
PictureResult ReadPictureFile(ByteSource& source, std::uint64_t maxBytes,
                              std::vector<std::uint8_t>* bytes) {
  std::int64_t size = -1;
  PictureResult opened = OpenPictureFile(source, maxBytes, &size);
  if (!opened) return opened;
  bytes->clear();
  bool ended = false;
  PictureResult read = ReadOn(source, size, maxBytes, SIZE_MAX, bytes, &ended);
  if (!read) return read;
  if (bytes->empty()) return PictureResult::Failed(PictureFailure::kNotAPicture, "empty file");
  return {};
}

PictureResult PicturePipeline::Load(ByteSource& source, int coverWidth, int coverHeight,
                                    Surface& target) const {
  std::int64_t size = -1;
  PictureResult read = OpenPictureFile(source, options_.maxFileBytes, &size);
  if (!read) return read;
  std::vector<std::uint8_t> bytes;
  bool ended = false;
  // At least one byte, as a first read of 0 would leave SniffPicture nothing to go by.
  const std::size_t firstRead = std::max<std::size_t>(options_.firstReadBytes, 1);
  read = ReadOn(source, size, options_.maxFileBytes, firstRead, &bytes, &ended);
  if (!read) return read;
  if (!ended && SniffPicture(bytes) == PictureKind::kJpeg) {
    std::optional<PictureResult> streamed =
        LoadStreamedJpeg(source, size, &bytes, &ended, coverWidth, coverHeight, target);
    // A result here is final, failures included, because source may have been read past what bytes
    // holds. Nothing returned means that bytes is still in step with source.
    if (streamed) return *std::move(streamed);
  }
  // LoadStreamedJpeg may have lengthened bytes and even met the end of the file, so ended is
  // tested again and the read appends to what is there.
  if (!ended) {
    read = ReadOn(source, size, options_.maxFileBytes, SIZE_MAX, &bytes, &ended);
    if (!read) return read;
  }
  return Decode(bytes, coverWidth, coverHeight, target);
}

PictureResult PicturePipeline::Load(std::istream& in, int coverWidth, int coverHeight,
                                    Surface& target) const {
  StreamByteSource source(in);
  return Load(source, coverWidth, coverHeight, target);
}

// Nothing when the JPEG is to be read whole after all: its segments before
// the first scan are unsound or very long, the file has ended already, or
// the portable reduced decoder or a decoder that does not stream is to
// decode it. The whole-file path then reaches its own verdict.
std::optional<PictureResult> PicturePipeline::LoadStreamedJpeg(
    ByteSource& source, std::int64_t size, std::vector<std::uint8_t>* start, bool* ended,
    int coverWidth, int coverHeight, Surface& target) const {
  // Reads on in steps until the segments before the first scan are complete. With steps of 64 KB,
  // a file whose segments still go on at 1 MB, 16 steps counting the first read, is not streamed.
  for (;;) {
    const JpegHeaders headers = CheckJpegHeaders(*start);
    // The end is tested first: with all bytes in start, even complete headers are left to Decode.
    if (*ended || headers == JpegHeaders::kMalformed) return std::nullopt;
    if (headers == JpegHeaders::kComplete) break;
    if (start->size() >= kMaxStreamedHeaders) return std::nullopt;
    // A step of 0 would ask ReadOn for no more than start holds, and this loop would never end.
    const std::size_t step = std::max<std::size_t>(options_.firstReadBytes, 1);
    PictureResult read =
        ReadOn(source, size, options_.maxFileBytes, start->size() + step, start, ended);
    if (!read) return read;
  }
  JpegHeader header;
  if (!ReadJpegHeader(*start, &header)) return std::nullopt;
  if (!BothPositive(coverWidth, coverHeight)) coverWidth = coverHeight = 0;
  // Decoded as stored, to cover the asked size once turned upright.
  const int orientation = ReadExifOrientation(*start);
  // A photo asked to cover 600 x 800 upright with orientation 6 must cover 800 x 600 as stored.
  if (SwapsSides(orientation)) std::swap(coverWidth, coverHeight);
  const int reduction = ChooseJpegReduction(header.width, header.height, coverWidth, coverHeight);
  if (reduction > 1 && !decoder_.TakesJpeg(header.progressive, {header.width, header.height}, size,
                                           coverWidth, coverHeight)) {
    // A progressive file keeps all its scans until the last: the portable
    // decoder reads it as it decodes rather than holding it whole.
    if (!header.progressive || header.arithmetic || size <= 0) {
      return std::nullopt;
    }
    return LoadStreamedProgressiveJpeg(source, size, *start, header, reduction, orientation,
                                       target);
  }
  CappedSource rest(source, start->size(), options_.maxFileBytes);
  PictureSize natural;
  std::string reason;
  const StreamedJpeg outcome =
      decoder_.DecodeJpegStream(*start, rest, coverWidth, coverHeight, target, &natural, &reason,
                                options_.showCutShort ? &*options_.showCutShort : nullptr);
  PictureResult result;
  // Declining is only of use before the decoder has read from rest: bytes taken there are not in
  // start, and the whole-file path would go on after a gap.
  if (outcome == StreamedJpeg::kDeclined) {
    return std::nullopt;
  } else if (rest.TooLarge()) {
    // The causes kept in rest outrank the decoder's own verdict, since to the decoder both look
    // like a read that failed.
    result = PictureResult::Failed(PictureFailure::kTooLarge);
  } else if (rest.ReadFailed()) {
    result = PictureResult::Failed(PictureFailure::kUnreadable);
  } else if (outcome == StreamedJpeg::kTruncated) {
    result = PictureResult::Failed(PictureFailure::kTruncated);
  } else if (outcome == StreamedJpeg::kFailed) {
    result = PictureResult::Failed(PictureFailure::kUndecodable, std::move(reason));
  } else if (natural.width <= 0 || natural.height <= 0 || target.Width() <= 0 ||
             target.Height() <= 0) {
    result = PictureResult::Failed(PictureFailure::kUndecodable, "no pixels");
  } else {
    result.natural = natural;
    result.cutShort = outcome == StreamedJpeg::kCutShort;
    result = TurnedUpright(std::move(result), orientation, target);
  }
  // Set last because Failed builds a fresh result with the kind unknown; this way failures name
  // the kind as well.
  result.kind = PictureKind::kJpeg;
  return result;
}

// Decodes a progressive JPEG with the portable decoder while it is being read. The caller must
// have made sure that size is above 0, as it is cast to unsigned. There is no way back to the
// whole-file path from here, so each outcome becomes a result.
PictureResult PicturePipeline::LoadStreamedProgressiveJpeg(ByteSource& source, std::int64_t size,
                                                           std::span<const std::uint8_t> start,
                                                           const JpegHeader& header, int reduction,
                                                           int orientation, Surface& target) const {
  CappedSource rest(source, start.size(), options_.maxFileBytes);
  bool endedEarly = false, cutShort = false;
  const JpegDecodeStatus status =
      DecodeJpegReducedStream(start, rest, static_cast<std::uint64_t>(size), reduction, target,
                              &endedEarly, options_.showCutShort ? &cutShort : nullptr);
  PictureResult result;
  if (rest.TooLarge()) {
    result = PictureResult::Failed(PictureFailure::kTooLarge);
  } else if (rest.ReadFailed()) {
    result = PictureResult::Failed(PictureFailure::kUnreadable);
  } else if (status == JpegDecodeStatus::kOk) {
    result.natural = {header.width, header.height};
    result.cutShort = cutShort;
    result = TurnedUpright(std::move(result), orientation, target);
  } else if (endedEarly) {
    // Tested only after kOk, because a file that ended early may still have given a picture when
    // cut short ones are to be shown.
    result = PictureResult::Failed(PictureFailure::kTruncated);
  } else if (status == JpegDecodeStatus::kNoMemory) {
    result = PictureResult::Failed(PictureFailure::kTooLarge, "not enough memory for the picture");
  } else {
    result = PictureResult::Failed(PictureFailure::kUndecodable,
                                   status == JpegDecodeStatus::kUnsupported
                                       ? "a progressive JPEG of a layout not read here"
                                       : "its data is corrupt");
  }
  result.kind = PictureKind::kJpeg;
  return result;
}

PictureResult PicturePipeline::Decode(std::span<const std::uint8_t> file, int coverWidth,
                                      int coverHeight, Surface& target) const {
  if (file.empty()) return PictureResult::Failed(PictureFailure::kNotAPicture, "empty file");
  const PictureKind kind = SniffPicture(file);
  if (kind == PictureKind::kUnknown) return PictureResult::Failed(PictureFailure::kNotAPicture);
  if (!BothPositive(coverWidth, coverHeight)) coverWidth = coverHeight = 0;
  PictureResult result;
  if (!PictureLooksComplete(kind, file)) {
    if (!options_.showCutShort) return PictureResult::Failed(PictureFailure::kTruncated);
    result = DecodeCutShort(kind, file, coverWidth, coverHeight, target);
  } else if (kind == PictureKind::kJpeg) {
    result = DecodeJpeg(file, coverWidth, coverHeight, target);
  } else if (kind == PictureKind::kBitmap && options_.ownBitmapReader) {
    result = DecodeBitmapFile(file, coverWidth, coverHeight, target);
  } else {
    result = DecodeWithPlatform(kind, file, coverWidth, coverHeight, target);
  }
  // Written over whatever the branch returned, failed results included, since none of the branches
  // fills it in.
  result.kind = kind;
  return result;
}

PictureResult PicturePipeline::DecodeJpeg(std::span<const std::uint8_t> file, int coverWidth,
                                          int coverHeight, Surface& target) const {
  // Decoded as stored, to cover the asked size once turned upright.
  const int orientation = ReadExifOrientation(file);
  if (SwapsSides(orientation)) std::swap(coverWidth, coverHeight);
  return TurnedUpright(DecodeStoredJpeg(file, coverWidth, coverHeight, target), orientation,
                       target);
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
        !decoder_.TakesJpeg(header.progressive, natural, static_cast<std::int64_t>(file.size()),
                            coverWidth, coverHeight) &&
        DecodeJpegReducedParallel(file, reduction, target, decoder_.ReducedJpegThreads()) ==
            JpegDecodeStatus::kOk) {
      PictureResult result;
      result.natural = natural;
      return result;
    }
  }
  // Also the way on when the header cannot be read or the reduced decode failed: that failure is
  // not reported, and this decoder starts over on the same target.
  return DecodeWithPlatform(PictureKind::kJpeg, file, coverWidth, coverHeight, target);
}

PictureResult PicturePipeline::DecodeBitmapFile(std::span<const std::uint8_t> file,
                                                int coverWidth, int coverHeight,
                                                Surface& target) const {
  PictureResult result;
  const BitmapStatus status = DecodeBitmap(file, coverWidth, coverHeight, target, &result.natural);
  if (status != BitmapStatus::kOk) {
    // Too many pixels and too little memory are told as one failure; the reason text still follows
    // the reader's own status.
    const bool large = status == BitmapStatus::kTooLarge || status == BitmapStatus::kNoMemory;
    return PictureResult::Failed(large ? PictureFailure::kTooLarge : PictureFailure::kUndecodable,
                                 BitmapStatusText(status));
  }
  return result;
}

PictureResult PicturePipeline::DecodeCutShort(PictureKind kind, std::span<const std::uint8_t> file,
                                              int coverWidth, int coverHeight,
                                              Surface& target) const {
  // Only valid while showCutShort is set, which Decode checks before it calls this.
  const Pixel unreached = *options_.showCutShort;
  PictureResult result;
  if (kind == PictureKind::kBitmap && options_.ownBitmapReader) {
    if (DecodeBitmap(file, coverWidth, coverHeight, target, &result.natural, &unreached) !=
        BitmapStatus::kOk) {
      // The file is already known to be short, so a decoder that gets nothing from it leaves the
      // verdict at truncated rather than undecodable.
      return PictureResult::Failed(PictureFailure::kTruncated);
    }
    result.cutShort = true;
    return result;
  }
  // A JPEG is decoded as stored and turned upright after, as a whole one.
  const int orientation = kind == PictureKind::kJpeg ? ReadExifOrientation(file) : kUpright;
  if (SwapsSides(orientation)) std::swap(coverWidth, coverHeight);
  std::string reason;
  const PictureDecoder::Partial outcome = decoder_.DecodeCutShort(
      kind, file, coverWidth, coverHeight, target, &result.natural, &reason, unreached);
  if (outcome == PictureDecoder::Partial::kFailed || result.natural.width <= 0 ||
      result.natural.height <= 0 || target.Width() <= 0 || target.Height() <= 0) {
    return PictureResult::Failed(PictureFailure::kTruncated);
  }
  result.cutShort = outcome == PictureDecoder::Partial::kCutShort;
  return TurnedUpright(std::move(result), orientation, target);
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
  // A decoder's word that it succeeded is not enough: an empty size in either place is turned into
  // a failure, so that a good result from here has pixels.
  if (natural.width <= 0 || natural.height <= 0 || target.Width() <= 0 || target.Height() <= 0) {
    return PictureResult::Failed(PictureFailure::kUndecodable, "no pixels");
  }
  PictureResult result;
  result.natural = natural;
  return result;
}

}  // namespace glyph
