#include "platform/linux/libheif_decoder.h"

#include <libheif/heif.h>

#include <memory>
#include <new>
#include <vector>

#include "codec/covering_size.h"
#include "codec/picture_rows.h"
#include "platform/linux/paper_blend.h"

namespace glyph::linux_host {
namespace {

bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

struct ContextDeleter {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsDeleter {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;

PictureSize SizeOf(const heif_image_handle* handle) {
  return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// The smallest thumbnail that still covers `out` both ways, or nothing.
Handle CoveringThumbnail(const heif_image_handle* primary, PictureSize out) {
  const int count = heif_image_handle_get_number_of_thumbnails(primary);
  if (count <= 0) return nullptr;
  std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
  heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
  Handle best;
  for (const heif_item_id id : ids) {
    heif_image_handle* thumbnail = nullptr;
    if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok) continue;
    Handle candidate(thumbnail);
    const PictureSize size = SizeOf(thumbnail);
    if (size.width < out.width || size.height < out.height) continue;
    if (!best || std::int64_t{size.width} * size.height <
                     std::int64_t{SizeOf(best.get()).width} * SizeOf(best.get()).height) {
      best = std::move(candidate);
    }
  }
  return best;
}

}  // namespace

bool DecodeHeifWithLibheif(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Pixel paper, Surface& target, PictureSize* natural,
                           std::string* reason) {
  std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
  if (!context) return Fail(reason, "not enough memory for the picture");
  heif_context_set_max_decoding_threads(context.get(), kHeifDecodingThreads);
  if (heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr)
          .code != heif_error_Ok) {
    return Fail(reason, "its boxes are corrupt");
  }
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
    return Fail(reason, "it has no primary picture");
  }
  const Handle primaryHandle(primary);
  const PictureSize size = SizeOf(primary);
  if (size.width <= 0 || size.height <= 0) return Fail(reason, "its picture is empty");
  const PictureSize out = CoveringSize(size, coverWidth, coverHeight);
  Handle thumbnail = out.width < size.width ? CoveringThumbnail(primary, out) : nullptr;
  const heif_image_handle* chosen = thumbnail ? thumbnail.get() : primary;
  const PictureSize decoded = SizeOf(chosen);
  if (decoded.width <= 0 || decoded.height <= 0 ||
      std::int64_t{decoded.width} * decoded.height > kMaxHeifPixels) {
    return Fail(reason, "it is too large");
  }

  const bool alpha = heif_image_handle_has_alpha_channel(chosen) != 0;
  std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
  if (!options) return Fail(reason, "not enough memory for the picture");
  options->convert_hdr_to_8bit = 1;
  heif_image* image = nullptr;
  const heif_error decodedError = heif_decode_image(
      chosen, &image, heif_colorspace_RGB,
      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
  const std::unique_ptr<heif_image, ImageDeleter> pixels(image);
  if (decodedError.code == heif_error_Memory_allocation_error) {
    return Fail(reason, "not enough memory for the picture");
  }
  if (decodedError.code != heif_error_Ok || !image)
    return Fail(reason, "its picture data is corrupt");
  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  const PictureSize got{heif_image_get_width(image, heif_channel_interleaved),
                        heif_image_get_height(image, heif_channel_interleaved)};
  if (!plane || got.width <= 0 || got.height <= 0 || stride < got.width * (alpha ? 4 : 3)) {
    return Fail(reason, "its picture data is corrupt");
  }

  PictureRows rows;
  std::vector<Pixel> row;
  try {
    row.resize(static_cast<std::size_t>(got.width));
  } catch (const std::bad_alloc&) {
    return Fail(reason, "not enough memory for the picture");
  }
  if (!rows.Begin(got, CoveringSize(got, coverWidth, coverHeight), target)) {
    return Fail(reason, "not enough memory for the picture");
  }
  const bool premultiplied = heif_image_is_premultiplied_alpha(image) != 0;
  for (int y = 0; y < got.height; ++y) {
    const std::uint8_t* bytes = plane + static_cast<std::ptrdiff_t>(stride) * y;
    if (!alpha) {
      RgbToPixels(bytes, got.width, row.data());
    } else if (premultiplied) {
      PremultipliedRgbaOverPaper(bytes, got.width, paper, row.data());
    } else {
      StraightRgbaOverPaper(bytes, got.width, paper, row.data());
    }
    rows.Row(y, row.data());
  }
  rows.Finish();
  if (natural) *natural = size;
  return true;
}

}  // namespace glyph::linux_host
