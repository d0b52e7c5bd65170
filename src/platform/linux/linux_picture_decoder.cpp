/*
 * Sends each picture to the library routine for its kind, adding the paper colour and metafile
 * resolution fixed at construction. Decode wants a whole picture and answers yes or no, while
 * DecodeCutShort turns differing reports of a partial picture into one Partial value. TakesJpeg
 * weighs libjpeg against the portable reduced decoder, using the thread count the constructor
 * settled. The members are only read after construction.
 */
#include "platform/linux/linux_picture_decoder.h"

#include <algorithm>

#include "codec/jpeg_reduced_decoder.h"
#include "platform/linux/giflib_decoder.h"
#include "platform/linux/libheif_decoder.h"
#include "platform/linux/libjpeg_decoder.h"
#include "platform/linux/libpng_decoder.h"
#include "platform/linux/libwebp_decoder.h"
#include "platform/linux/libwmf_decoder.h"

namespace glyph::linux_host {

// The thread count is limited while still unsigned, so the cast to int stays in range: 16 threads
// give 8, 6 give 6, and 2 or an unknown 0 give 1. The mask clears the top byte of the paper.
LinuxPictureDecoder::LinuxPictureDecoder(int dotsPerInch, unsigned hardwareThreads, Pixel paper)
    : dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : 96),
      reducedJpegThreads_(
          hardwareThreads >= kParallelJpegThreads
              ? static_cast<int>(std::min<unsigned>(hardwareThreads, kParallelJpegMostThreads))
              : 1),
      paper_(paper & 0xFFFFFF) {}

bool LinuxPictureDecoder::Decode(PictureKind kind, std::span<const std::uint8_t> file,
                                 int coverWidth, int coverHeight, Surface& target,
                                 PictureSize* natural, std::string* reason) {
  switch (kind) {
    case PictureKind::kJpeg:
      return DecodeJpegWithLibjpeg(file, coverWidth, coverHeight, target, natural, reason);
    case PictureKind::kGif:
      // With no colour for unreached rows, only a fully decoded GIF counts; a cut-short outcome
      // comes back as false, like a failure.
      return DecodeGifWithGiflib(file, coverWidth, coverHeight, target, natural, reason, nullptr,
                                 paper_) == GifOutcome::kDecoded;
    case PictureKind::kPlaceableMetafile:
    case PictureKind::kPlainMetafile:
      return DecodeMetafileWithLibwmf(file, coverWidth, coverHeight, dotsPerInch_, target, natural,
                                      reason,
                                      std::chrono::milliseconds(kMetafilePlayMilliseconds), paper_);
    case PictureKind::kPng:
      return DecodePngWithLibpng(file, coverWidth, coverHeight, paper_, target, natural, reason);
    case PictureKind::kWebp:
      return DecodeWebpWithLibwebp(file, coverWidth, coverHeight, paper_, target, natural, reason);
    case PictureKind::kHeic:
    case PictureKind::kAvif:
      return DecodeHeifWithLibheif(file, coverWidth, coverHeight, paper_, target, natural, reason);
    default:
      if (reason) *reason = "not a kind this decoder reads";
      return false;
  }
}

PictureDecoder::Partial LinuxPictureDecoder::DecodeCutShort(PictureKind kind,
                                                            std::span<const std::uint8_t> file,
                                                            int coverWidth, int coverHeight,
                                                            Surface& target, PictureSize* natural,
                                                            std::string* reason, Pixel unreached) {
  switch (kind) {
    case PictureKind::kJpeg:
      return DecodeCutShortJpegWithLibjpeg(file, coverWidth, coverHeight, target, natural, reason,
                                           unreached);
    case PictureKind::kGif:
      switch (
          DecodeGifWithGiflib(file, coverWidth, coverHeight, target, natural, reason, &unreached,
                              paper_)) {
        case GifOutcome::kDecoded:
          return Partial::kDecoded;
        case GifOutcome::kCutShort:
          return Partial::kCutShort;
        case GifOutcome::kFailed:
          return Partial::kFailed;
      }
      // Reached only by a value outside the three cases above; without it control would fall into
      // the PNG case.
      return Partial::kFailed;
    case PictureKind::kPng: {
      // The routine's bool says only whether there is a picture to show; missing rows are reported
      // through this flag.
      bool cutShort = false;
      if (!DecodePngWithLibpng(file, coverWidth, coverHeight, paper_, target, natural, reason,
                               &unreached, &cutShort)) {
        return Partial::kFailed;
      }
      return cutShort ? Partial::kCutShort : Partial::kDecoded;
    }
    default:
      // A metafile's records are drawn as a whole, and libwebp and libheif
      // give a picture whole or not at all: one cut short is not shown.
      if (reason) *reason = "truncated";
      return Partial::kFailed;
  }
}

StreamedJpeg LinuxPictureDecoder::DecodeJpegStream(std::span<const std::uint8_t> start,
                                                   ByteSource& rest, int coverWidth,
                                                   int coverHeight, Surface& target,
                                                   PictureSize* natural, std::string* reason,
                                                   const Pixel* unreached) {
  return DecodeJpegStreamWithLibjpeg(start, rest, coverWidth, coverHeight, target, natural, reason,
                                     unreached);
}

bool LinuxPictureDecoder::TakesJpeg(bool progressive, PictureSize natural, std::int64_t fileBytes,
                                    int coverWidth, int coverHeight) const {
  // Widened before multiplying, since 50000 x 50000 would overflow a 32-bit int.
  const std::int64_t pixels = std::int64_t{natural.width} * natural.height;
  if (!progressive) {
    // The portable decoder gets the file only when all four tests fail. For 5000 x 4000 pixels in
    // 7,000,000 bytes the estimate is 7,000,000 + 9,375,000 = 16,375,000, under the budget of
    // 33,554,432, so from 4 threads on the reduction decides.
    return reducedJpegThreads_ < 2 || fileBytes < kParallelJpegBytes ||
           fileBytes + pixels * 30 / 64 > kParallelJpegMemoryBudget ||
           ChooseJpegReduction(natural.width, natural.height, coverWidth, coverHeight) != 8;
  }
  // The budget is exactly 4,194,304 pixels at 6 bytes each: 2048 x 2048 still goes to libjpeg, one
  // more row does not.
  return pixels * 6 <= kProgressiveCoefficientBudget;
}

}  // namespace glyph::linux_host
