#pragma once
#include "codec/picture_decoder.h"

namespace glyph::linux_host {

// The Linux host's decoders behind the picture pipeline: JPEG through
// libjpeg-turbo, GIF through giflib, metafiles (placeable and plain)
// through libwmf. Bitmaps never reach it: the pipeline reads them itself.
// Decodes may run on several threads at once (metafiles take turns).
class LinuxPictureDecoder final : public PictureDecoder {
 public:
  // The resolution a metafile's inches are shown at; 0 or less means 96.
  explicit LinuxPictureDecoder(int dotsPerInch = 96);

  bool Decode(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
              int coverHeight, Surface& target, PictureSize* natural,
              std::string* reason) override;

  // JPEGs through libjpeg-turbo, read as they are decoded.
  StreamedJpeg DecodeJpegStream(std::span<const std::uint8_t> start, ByteSource& rest,
                                int coverWidth, int coverHeight, Surface& target,
                                PictureSize* natural, std::string* reason) override;

  // libjpeg-turbo takes every baseline JPEG: it is the faster decoder at
  // every scale, in the same memory. A progressive file it takes only while
  // all its coefficients (which libjpeg keeps whatever the scale) fit
  // kProgressiveCoefficientBudget; a larger one goes to the portable
  // reduced decoder, which keeps only the coefficients the reduction needs.
  // On 20 progressive megapixels libjpeg peaks near 70 MB where the
  // portable decoder needs 18 MB, and is no faster at the art's size; up to
  // 4 megapixels libjpeg is a quarter faster for a few MB more
  // (bench/linux_jpeg_bench.sh).
  bool TakesJpeg(bool progressive, PictureSize natural, int coverWidth,
                 int coverHeight) const override;

  // Bytes of coefficients libjpeg may hold for a progressive file taken
  // here, counted at 6 bytes a pixel (three full-size components of 16-bit
  // coefficients: the most a colour file can need).
  static constexpr std::int64_t kProgressiveCoefficientBudget = std::int64_t{24} << 20;

 private:
  int dotsPerInch_;
};

}  // namespace glyph::linux_host
