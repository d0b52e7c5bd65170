#pragma once
#include <cstdint>
#include <thread>

#include "codec/picture_decoder.h"

namespace glyph::linux_host {

// The Linux host's decoders behind the picture pipeline: JPEG through
// libjpeg-turbo, GIF through giflib (reduced row by row to the asked
// size), metafiles (placeable and plain) through libwmf, PNG through
// libpng, WebP through libwebp, HEIC and AVIF through libheif. Bitmaps
// never reach it: the pipeline reads them itself. Decodes may run on
// several threads at once (metafiles take turns).
//
// What a picture leaves uncovered or transparent (a GIF's transparent
// colour and its canvas outside the first image, a metafile's undrawn
// background, the alpha of PNG, WebP and HEIF) shows the paper, a colour
// given here for every kind alike. Black, the default, is what the savers
// show.
class LinuxPictureDecoder final : public PictureDecoder {
 public:
  // The resolution a metafile's inches are shown at; 0 or less means 96.
  // hardwareThreads: the threads the machine runs at once (0: not known).
  // paper: 0x00RRGGBB.
  explicit LinuxPictureDecoder(int dotsPerInch = 96,
                               unsigned hardwareThreads = std::thread::hardware_concurrency(),
                               Pixel paper = 0);

  bool Decode(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
              int coverHeight, Surface& target, PictureSize* natural,
              std::string* reason) override;

  // JPEG and GIF cut short show the rows their data reaches; metafiles
  // are not shown in part.
  Partial DecodeCutShort(PictureKind kind, std::span<const std::uint8_t> file, int coverWidth,
                         int coverHeight, Surface& target, PictureSize* natural,
                         std::string* reason, Pixel unreached) override;

  // JPEGs through libjpeg-turbo, read as they are decoded.
  StreamedJpeg DecodeJpegStream(std::span<const std::uint8_t> start, ByteSource& rest,
                                int coverWidth, int coverHeight, Surface& target,
                                PictureSize* natural, std::string* reason,
                                const Pixel* unreached) override;

  // libjpeg-turbo takes a baseline JPEG but for one of at least
  // kParallelJpegBytes reduced to 1/8 on a machine of kParallelJpegThreads
  // threads or more: the portable decoder, its scan decoded on
  // ReducedJpegThreads() threads, is then the faster. On 20 megapixels
  // (7 MB) at the art's size it takes 55 ms on 8 threads where libjpeg
  // takes 92 ms, for 17 MB of peak memory instead of 12; on 2 threads it
  // is the slower, 118 ms. Smaller files and other reductions stay with
  // libjpeg, which is the faster there on one thread and streams the file,
  // and so do files whose whole bytes and decoded blocks would pass
  // kParallelJpegMemoryBudget: 100 megapixels (28 MB) would peak at 66 MB
  // instead of 12.
  // A progressive file libjpeg takes only while all its coefficients
  // (which libjpeg keeps whatever the scale) fit
  // kProgressiveCoefficientBudget; a larger one goes to the portable
  // reduced decoder, which keeps only the coefficients the reduction needs.
  // On 20 progressive megapixels libjpeg peaks near 70 MB where the
  // portable decoder needs 18 MB, and is no faster at the art's size; up to
  // 4 megapixels libjpeg is a quarter faster for a few MB more
  // (bench/linux_jpeg_bench.sh).
  bool TakesJpeg(bool progressive, PictureSize natural, std::int64_t fileBytes, int coverWidth,
                 int coverHeight) const override;

  // min(hardware threads, kParallelJpegMostThreads) from
  // kParallelJpegThreads on, else 1.
  int ReducedJpegThreads() const override { return reducedJpegThreads_; }

  // Bytes of coefficients libjpeg may hold for a progressive file taken
  // here, counted at 6 bytes a pixel (three full-size components of 16-bit
  // coefficients: the most a colour file can need).
  static constexpr std::int64_t kProgressiveCoefficientBudget = std::int64_t{24} << 20;
  static constexpr std::int64_t kParallelJpegBytes = std::int64_t{2} << 20;
  // The parallel scan holds the whole file and, for each block, 8 bytes
  // and its 2-byte DC coefficient: at most three blocks in 64 pixels, so
  // 30 bytes in 64 pixels.
  static constexpr std::int64_t kParallelJpegMemoryBudget = std::int64_t{32} << 20;
  static constexpr int kParallelJpegThreads = 4;
  static constexpr int kParallelJpegMostThreads = 8;

 private:
  int dotsPerInch_;
  int reducedJpegThreads_;
  Pixel paper_;
};

}  // namespace glyph::linux_host
