/*
 * Turns WebP bytes into opaque pixels in a Surface. The header is read first and picks one of two
 * paths. A still picture is scaled and decoded by libwebp inside the surface's own memory, then
 * finished there by a second pass: alpha is laid over the paper, or the top byte is cleared. An
 * animation is composed by libwebp on a canvas of its own, whose first frame is blended row by row
 * and passed through PictureRows to the surface. Size limits are checked before the large buffers
 * are allocated, and failures leave through Fail with a reason.
 */
#include "platform/linux/libwebp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <bit>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "codec/covering_size.h"
#include "codec/picture_rows.h"
#include "platform/linux/paper_blend.h"

namespace glyph::linux_host {
namespace {

// An opaque picture is decoded as BGRA straight into the surface: a
// pixel's bytes in memory are blue, green, red and the top byte.
static_assert(std::endian::native == std::endian::little);

// Gives back false so that a caller can return it directly; a null reason drops the text.
bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

// libwebp has written premultiplied red, green, blue, alpha bytes into the
// surface's own pixels; the paper goes under them in place.
void PaperUnderSurface(Surface& target, Pixel paper) {
  for (int y = 0; y < target.Height(); ++y) {
    Pixel* pixels = target.Row(y);
    PremultipliedRgbaOverPaper(reinterpret_cast<const std::uint8_t*>(pixels), target.Width(), paper,
                               pixels);
  }
}

bool DecodeStill(std::span<const std::uint8_t> file, const WebPBitstreamFeatures& features,
                 int coverWidth, int coverHeight, Pixel paper, Surface& target,
                 PictureSize* natural, std::string* reason) {
  const PictureSize size{features.width, features.height};
  const PictureSize out = CoveringSize(size, coverWidth, coverHeight);
  // Widened to 64 bits before multiplying. The limit is 134217728 pixels, so 16383 x 16383
  // (268402689) is refused at full size but may pass once reduced.
  if (std::int64_t{out.width} * out.height > kMaxWebpOutputPixels) {
    return Fail(reason, "it is too large");
  }
  // Must come before the surface's address and stride are handed to libwebp below.
  if (!target.Resize(out.width, out.height) || target.Width() != out.width) {
    return Fail(reason, "not enough memory for the picture");
  }
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return Fail(reason, "the WebP library cannot start");
  if (out.width != size.width || out.height != size.height) {
    config.options.use_scaling = 1;
    config.options.scaled_width = out.width;
    config.options.scaled_height = out.height;
  }
  // With alpha, the bytes come premultiplied in the order PaperUnderSurface reads. Without it,
  // they already have a Pixel's layout and need no reordering.
  config.output.colorspace = features.has_alpha ? MODE_rgbA : MODE_BGRA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = reinterpret_cast<std::uint8_t*>(target.Pixels());
  // libwebp counts the stride in bytes, the surface in pixels: 100 pixels of 4 bytes make 400.
  config.output.u.RGBA.stride = target.Stride() * static_cast<int>(sizeof(Pixel));
  config.output.u.RGBA.size =
      static_cast<std::size_t>(config.output.u.RGBA.stride) * static_cast<std::size_t>(out.height);
  const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
  // Runs before the status is looked at, so failures release libwebp's memory too; the external
  // pixels stay the surface's.
  WebPFreeDecBuffer(&config.output);
  if (status == VP8_STATUS_OUT_OF_MEMORY) return Fail(reason, "not enough memory for the picture");
  if (status != VP8_STATUS_OK) return Fail(reason, "its data is corrupt");
  if (features.has_alpha) {
    PaperUnderSurface(target, paper);
  } else {
    // libwebp writes 255 as the alpha of opaque pixels; the mask turns 0xFF336699 into 0x00336699.
    for (int y = 0; y < out.height; ++y) {
      Pixel* row = target.Row(y);
      for (int x = 0; x < out.width; ++x) row[x] &= 0xFFFFFF;
    }
  }
  if (natural) *natural = size;
  return true;
}

// Lets unique_ptr free the decoder on every return of DecodeFirstFrame.
struct AnimDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

bool DecodeFirstFrame(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                      Pixel paper, Surface& target, PictureSize* natural, std::string* reason) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return Fail(reason, "the WebP library cannot start");
  options.color_mode = MODE_rgbA;
  options.use_threads = 0;
  // The canvas is checked before libwebp allocates it.
  const WebPData data{file.data(), file.size()};
  // The demuxer serves only to learn the canvas size, and is deleted before any check can return.
  WebPDemuxer* demux = WebPDemux(&data);
  if (!demux) return Fail(reason, "its animation is corrupt");
  const std::int64_t width = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
  const std::int64_t height = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
  WebPDemuxDelete(demux);
  if (width <= 0 || height <= 0) return Fail(reason, "its canvas is empty");
  // The limit is 8388608 pixels: 4096 x 2048 just passes, 4096 x 2049 does not.
  if (width * height > kMaxWebpCanvasPixels) return Fail(reason, "its canvas is too large");
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
  if (!decoder) return Fail(reason, "its animation is corrupt");
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info))
    return Fail(reason, "its animation is corrupt");
  // The decoder owns this memory, so it must stay alive until the last row is read.
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas) {
    return Fail(reason, "its first frame is corrupt");
  }
  const PictureSize size{static_cast<int>(info.canvas_width), static_cast<int>(info.canvas_height)};
  PictureRows rows;
  std::vector<Pixel> row;
  try {
    row.resize(static_cast<std::size_t>(size.width));
  } catch (const std::bad_alloc&) {
    return Fail(reason, "not enough memory for the picture");
  }
  if (!rows.Begin(size, CoveringSize(size, coverWidth, coverHeight), target)) {
    return Fail(reason, "not enough memory for the picture");
  }
  // Canvas rows follow each other without padding: at 300 pixels wide, row 2 starts at byte 2400.
  const std::size_t stride = std::size_t(size.width) * 4;
  for (int y = 0; y < size.height; ++y) {
    PremultipliedRgbaOverPaper(canvas + stride * y, size.width, paper, row.data());
    rows.Row(y, row.data());
  }
  rows.Finish();
  if (natural) *natural = size;
  return true;
}

}  // namespace

bool DecodeWebpWithLibwebp(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Pixel paper, Surface& target, PictureSize* natural,
                           std::string* reason) {
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK ||
      features.width <= 0 || features.height <= 0) {
    return Fail(reason, "its header is corrupt");
  }
  // The still path cannot take an animated file, so this choice comes before any decoding.
  if (features.has_animation) {
    return DecodeFirstFrame(file, coverWidth, coverHeight, paper, target, natural, reason);
  }
  return DecodeStill(file, features, coverWidth, coverHeight, paper, target, natural, reason);
}

}  // namespace glyph::linux_host
