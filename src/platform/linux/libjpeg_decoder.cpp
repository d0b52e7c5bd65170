#include "platform/linux/libjpeg_decoder.h"

// jpeglib.h needs size_t and FILE declared first.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace glyph::linux_host {
namespace {

// libjpeg's error handler must not return; it jumps back to the decoder,
// which then frees everything through jpeg_destroy_decompress.
struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  error->manager.format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings are dropped, except that a file ending early is an error: the
// library would show the missing part grey, as the other platforms never
// do.
void OnMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) JumpOnError(info);
}

int CeilEighths(int side, int eighths) {
  return static_cast<int>((std::int64_t{side} * eighths + 7) / 8);
}

// Adobe's CMYK JPEGs store the inks inverted: 255 is no ink.
void CmykRowToPixels(const JSAMPLE* cmyk, int width, bool inverted, Pixel* out) {
  for (int x = 0; x < width; ++x, cmyk += 4) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    const auto channel = [k](int v) { return static_cast<Pixel>((v * k + 127) / 255); };
    out[x] = channel(c) << 16 | channel(m) << 8 | channel(y);
  }
}

// The decoding itself, between setjmp and the library's cleanup. Only
// plain values live in this frame, so a jump out of the library skips no
// destructor.
bool Decode(jpeg_decompress_struct& info, ErrorJump& error, std::span<const std::uint8_t> file,
            int coverWidth, int coverHeight, long memoryLimit, Surface& target,
            PictureSize* natural, const char** failure) {
  if (setjmp(error.jump)) {
    *failure = error.message;
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&info, TRUE);

  const int width = static_cast<int>(info.image_width);
  const int height = static_cast<int>(info.image_height);
  // Every block costs the entropy-coded data at least one bit.
  const std::int64_t blocks = (std::int64_t{width} + 7) / 8 * ((std::int64_t{height} + 7) / 8);
  if (blocks > static_cast<std::int64_t>(file.size()) * 8) {
    *failure = "its size is larger than its data can hold";
    return false;
  }
  const int eighths = JpegScaleEighths(width, height, coverWidth, coverHeight);
  info.scale_num = static_cast<unsigned int>(eighths);
  info.scale_denom = 8;
  if (eighths < 8) {
    info.dct_method = JDCT_IFAST;
    info.do_fancy_upsampling = FALSE;
    info.do_block_smoothing = FALSE;
  }
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
  jpeg_calc_output_dimensions(&info);
  const int outWidth = static_cast<int>(info.output_width);
  const int outHeight = static_cast<int>(info.output_height);
  if (std::int64_t{outWidth} * outHeight > kMaxJpegOutputPixels) {
    *failure = "it is too large";
    return false;
  }
  // The output itself may take more than the limit when the full size is
  // asked for; libjpeg may then take up to twice the output.
  if (memoryLimit > 0) {
    info.mem->max_memory_to_use = std::max<long>(memoryLimit, 8L * outWidth * outHeight);
  }
  if (!target.Resize(outWidth, outHeight) || target.Width() != outWidth) {
    *failure = "not enough memory for the picture";
    return false;
  }
  jpeg_start_decompress(&info);
  JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                        JPOOL_IMAGE, info.output_width * 4, 1)
                            : nullptr;
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    if (cmyk) {
      jpeg_read_scanlines(&info, cmykRow, 1);
      CmykRowToPixels(cmykRow[0], outWidth, info.saw_Adobe_marker, target.Row(y));
    } else {
      Pixel* pixels = target.Row(y);
      JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
      jpeg_read_scanlines(&info, &row, 1);
      // The library fills the fourth byte with 0xFF; pixels keep it 0.
      for (int x = 0; x < outWidth; ++x) pixels[x] &= 0x00FFFFFFu;
    }
  }
  jpeg_finish_decompress(&info);
  *natural = {width, height};
  return true;
}

}  // namespace

int JpegScaleEighths(int width, int height, int coverWidth, int coverHeight) {
  if (coverWidth <= 0 || coverHeight <= 0) return 8;
  for (int eighths = 1; eighths < 8; ++eighths) {
    if (CeilEighths(width, eighths) >= coverWidth && CeilEighths(height, eighths) >= coverHeight) {
      return eighths;
    }
  }
  return 8;
}

bool DecodeJpegWithLibjpeg(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Surface& target, PictureSize* natural, std::string* reason,
                           long memoryLimit) {
  jpeg_decompress_struct info{};
  ErrorJump error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JumpOnError;
  error.manager.emit_message = OnMessage;
  const char* failure = nullptr;
  PictureSize size;
  const bool decoded =
      Decode(info, error, file, coverWidth, coverHeight, memoryLimit, target, &size, &failure);
  jpeg_destroy_decompress(&info);
  if (!decoded) {
    if (reason) *reason = failure ? failure : "it cannot be decoded";
    return false;
  }
  if (natural) *natural = size;
  return true;
}

}  // namespace glyph::linux_host
