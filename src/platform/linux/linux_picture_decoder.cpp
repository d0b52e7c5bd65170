#include "platform/linux/linux_picture_decoder.h"

#include "platform/linux/giflib_decoder.h"
#include "platform/linux/libjpeg_decoder.h"
#include "platform/linux/libwmf_decoder.h"

namespace glyph::linux_host {

LinuxPictureDecoder::LinuxPictureDecoder(int dotsPerInch)
    : dotsPerInch_(dotsPerInch > 0 ? dotsPerInch : 96) {}

bool LinuxPictureDecoder::Decode(PictureKind kind, std::span<const std::uint8_t> file,
                                 int coverWidth, int coverHeight, Surface& target,
                                 PictureSize* natural, std::string* reason) {
  switch (kind) {
    case PictureKind::kJpeg:
      return DecodeJpegWithLibjpeg(file, coverWidth, coverHeight, target, natural, reason);
    case PictureKind::kGif:
      return DecodeGifWithGiflib(file, target, natural, reason);
    case PictureKind::kPlaceableMetafile:
    case PictureKind::kPlainMetafile:
      return DecodeMetafileWithLibwmf(file, coverWidth, coverHeight, dotsPerInch_, target,
                                      natural, reason);
    default:
      if (reason) *reason = "not a kind this decoder reads";
      return false;
  }
}

StreamedJpeg LinuxPictureDecoder::DecodeJpegStream(std::span<const std::uint8_t> start,
                                                   ByteSource& rest, int coverWidth,
                                                   int coverHeight, Surface& target,
                                                   PictureSize* natural, std::string* reason) {
  return DecodeJpegStreamWithLibjpeg(start, rest, coverWidth, coverHeight, target, natural,
                                     reason);
}

bool LinuxPictureDecoder::TakesJpeg(bool progressive, PictureSize natural, int, int) const {
  if (!progressive) return true;
  const std::int64_t pixels = std::int64_t{natural.width} * natural.height;
  return pixels * 6 <= kProgressiveCoefficientBudget;
}

}  // namespace glyph::linux_host
