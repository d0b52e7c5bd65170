#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "base/surface.h"
#include "base/picture_size.h"
#include "codec/byte_source.h"
#include "codec/picture_decoder.h"

namespace glyph::linux_host {

// The smallest M of M/8 (1 to 8) at which libjpeg's output, sides rounded
// up, still covers coverWidth x coverHeight; 8 when no cover is given or
// the picture is smaller.
int JpegScaleEighths(int width, int height, int coverWidth, int coverHeight);

// Memory libjpeg may allocate for one picture beyond the output surface,
// or twice the output's bytes when that is more (a full-size decode). A
// progressive file holds all its coefficients (about 3 bytes a pixel for
// 4:2:0 colour, 6 for 4:4:4) whatever the scale; one that needs more than
// this fails with a reason instead of taking the memory.
inline constexpr long kLibjpegMemoryLimit = 48L << 20;

// Output larger than this (pixels) is refused before it is allocated.
inline constexpr std::int64_t kMaxJpegOutputPixels = std::int64_t{1} << 27;

// Decodes a JPEG with libjpeg-turbo into target, in colour (grey files
// come out grey in all three channels, CMYK ones converted), scaled by
// JpegScaleEighths in the DCT, with libjpeg's fast integer transform and
// plain upsampling when the output is reduced anyway. Rows go straight from
// the library into the target: memory beyond the output is libjpeg's own
// (a few rows for a baseline file). *natural receives the file's size.
// Corrupt, cut-off or absurd files (more blocks than the data has bits)
// and files needing more of libjpeg's own memory than memoryLimit allows
// (0: no limit)
// return false with a reason; libjpeg's errors never end the process.
// On failure the target's contents are undefined.
bool DecodeJpegWithLibjpeg(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Surface& target, PictureSize* natural, std::string* reason,
                           long memoryLimit = kLibjpegMemoryLimit);

// Bytes a streamed decode reads from its source at a time.
inline constexpr std::size_t kJpegStreamChunk = std::size_t{64} << 10;

// The same, reading the file as it decodes: start holds its first bytes,
// rest gives the others, read kJpegStreamChunk at a time (more only to see
// that the file holds a bit for every block before anything is sized), and
// reading stops at the end of the image. A file that ends before it is
// kTruncated; a read that fails (-1) is kFailed with "it cannot be read".
// With unreached given, a file that ends early is kCutShort as for
// DecodeCutShortJpegWithLibjpeg.
StreamedJpeg DecodeJpegStreamWithLibjpeg(std::span<const std::uint8_t> start, ByteSource& rest,
                                         int coverWidth, int coverHeight, Surface& target,
                                         PictureSize* natural, std::string* reason,
                                         const Pixel* unreached = nullptr,
                                         long memoryLimit = kLibjpegMemoryLimit);

// A JPEG file that may end early, decoded as DecodeJpegWithLibjpeg: one
// without its end-of-image marker is kCutShort, its rows kept as far as its
// data reached (all of them when only the marker is missing, and always
// for a progressive file, whose missing scans only lower detail) and the
// output rows after that painted `unreached`. One whose data reaches no
// row fails.
PictureDecoder::Partial DecodeCutShortJpegWithLibjpeg(std::span<const std::uint8_t> file,
                                                      int coverWidth, int coverHeight,
                                                      Surface& target, PictureSize* natural,
                                                      std::string* reason, Pixel unreached,
                                                      long memoryLimit = kLibjpegMemoryLimit);

}  // namespace glyph::linux_host
