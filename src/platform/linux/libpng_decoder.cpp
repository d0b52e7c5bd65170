#include "platform/linux/libpng_decoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "codec/covering_size.h"
#include "codec/picture_rows.h"
#include "platform/linux/paper_blend.h"

namespace glyph::linux_host {
namespace {

// Deflate expands a byte to at most 1032 (its longest match for the
// fewest bits); more rows than that could come from the file are absurd.
constexpr std::int64_t kLargestDeflateRatio = 1032;

struct MemoryInput {
  std::span<const std::uint8_t> data;
  std::size_t position = 0;
  bool ended = false;  // a read asked for more than the file holds
};

void ReadMemory(png_structp png, png_bytep buffer, png_size_t wanted) {
  auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (input->data.size() - input->position < wanted) {
    input->ended = true;
    png_error(png, "the file ends early");
  }
  std::memcpy(buffer, input->data.data() + input->position, wanted);
  input->position += wanted;
}

// libpng's error handler must not return: it jumps back through
// png_jmpbuf, after which the reader is destroyed as usual.
[[noreturn]] void JumpOnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) {}

// Everything the decode holds that must outlive a jump out of libpng:
// nothing with a destructor lives in the frame that calls setjmp.
struct PngDecode {
  png_structp png = nullptr;
  png_infop info = nullptr;
  MemoryInput input;
  std::vector<std::uint8_t> rgba;  // one row, or the whole picture when interlaced (RGB or RGBA)
  std::vector<Pixel> row;
  PictureRows rows;
  PictureSize size;
  int rowsGiven = 0;              // of a plain (not interlaced) picture, to rows
  const char* failure = nullptr;  // set before a step that may fail for a known reason

  ~PngDecode() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Sets the reads up so that every file comes out as 8-bit RGB, with alpha
// when it has any (an alpha channel or a transparent colour); true then.
bool AskForColour(png_structp png, png_infop info) {
  png_set_expand(png);  // palette to colour, low-depth grey to 8 bits, tRNS to alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  const int type = png_get_color_type(png, info);
  return (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
}

bool IsAbsurd(png_structp png, png_infop info, std::size_t fileBytes) {
  const std::int64_t width = png_get_image_width(png, info);
  const std::int64_t height = png_get_image_height(png, info);
  const std::int64_t bits =
      std::int64_t{png_get_bit_depth(png, info)} * png_get_channels(png, info);
  const std::int64_t rawBytes = height * (1 + (width * bits + 7) / 8);
  return rawBytes / kLargestDeflateRatio > static_cast<std::int64_t>(fileBytes);
}

// The decode itself; false with d.failure (or libpng's error) on failure.
bool RunDecode(PngDecode& d, int coverWidth, int coverHeight, Pixel paper, Surface& target,
               PictureSize* natural) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_set_read_fn(d.png, &d.input, ReadMemory);
  png_set_chunk_malloc_max(d.png, kMaxPngSideChunkBytes);
  png_set_user_limits(d.png, 0x7FFFFFFF, 0x7FFFFFFF);
  png_read_info(d.png, d.info);
  const int width = static_cast<int>(png_get_image_width(d.png, d.info));
  const int height = static_cast<int>(png_get_image_height(d.png, d.info));
  if (IsAbsurd(d.png, d.info, d.input.data.size())) {
    d.failure = "its size is larger than its data can hold";
    return false;
  }
  const PictureSize size{width, height};
  d.size = size;
  const PictureSize out = CoveringSize(size, coverWidth, coverHeight);
  if (std::int64_t{out.width} * out.height > kMaxPngOutputPixels) {
    d.failure = "it is too large";
    return false;
  }
  const bool interlaced = png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE;
  if (interlaced && std::int64_t{width} * height > kMaxInterlacedPngPixels) {
    d.failure = "it is interlaced and too large to gather whole";
    return false;
  }
  const bool alpha = AskForColour(d.png, d.info);
  const int channels = alpha ? 4 : 3;
  const int passes = png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);
  const std::size_t rowBytes = png_get_rowbytes(d.png, d.info);
  if (png_get_channels(d.png, d.info) != channels ||
      rowBytes != std::size_t(width) * static_cast<std::size_t>(channels)) {
    d.failure = "its pixels cannot be read as colour";
    return false;
  }
  d.failure = "not enough memory for the picture";
  try {
    d.rgba.resize(rowBytes * (interlaced ? std::size_t(height) : 1));
    d.row.resize(std::size_t(width));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!d.rows.Begin(size, out, target)) return false;
  d.failure = nullptr;
  if (interlaced) {
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < height; ++y) png_read_row(d.png, &d.rgba[rowBytes * y], nullptr);
    }
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* rgba = interlaced ? &d.rgba[rowBytes * y] : d.rgba.data();
    if (!interlaced) png_read_row(d.png, rgba, nullptr);
    if (alpha) {
      StraightRgbaOverPaper(rgba, width, paper, d.row.data());
    } else {
      RgbToPixels(rgba, width, d.row.data());
    }
    d.rows.Row(y, d.row.data());
    if (!interlaced) ++d.rowsGiven;
  }
  d.rows.Finish();
  if (natural) *natural = size;
  return true;
}

}  // namespace

bool DecodePngWithLibpng(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                         Pixel paper, Surface& target, PictureSize* natural, std::string* reason,
                         const Pixel* unreached, bool* cutShort) {
  if (cutShort) *cutShort = false;
  PngDecode d;
  d.input.data = file;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, JumpOnError, IgnoreWarning);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.png || !d.info) {
    if (reason) *reason = "not enough memory for the picture";
    return false;
  }
  if (RunDecode(d, coverWidth, coverHeight, paper, target, natural)) return true;
  // A plain picture whose file ends after some of its rows shows them.
  if (unreached && d.input.ended && d.rowsGiven > 0) {
    d.rows.Finish();
    if (d.rows.FillUnreached(*unreached) > 0) {
      if (natural) *natural = d.size;
      if (cutShort) *cutShort = true;
      return true;
    }
  }
  if (reason) *reason = d.input.ended ? "truncated" : d.failure ? d.failure : "its data is corrupt";
  return false;
}

}  // namespace glyph::linux_host
