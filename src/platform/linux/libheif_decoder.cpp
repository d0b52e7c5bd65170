/*
 * Decodes a HEIF picture from memory into a Surface: choose an image handle, decode it whole, then
 * convert and reduce it one row at a time. The handle is a covering thumbnail when one decodes
 * large enough, otherwise the primary picture, and only the primary is held to the pixel limit.
 * DecodePicture yields either 8-bit planes or interleaved RGB, and GiveRows checks the plane
 * strides before it reads a row and branches on that layout. The libheif objects sit in
 * unique_ptrs with their own deleters, so an early return frees them.
 */
#include "platform/linux/libheif_decoder.h"

#include <libheif/heif.h>

#include <memory>
#include <new>
#include <vector>

#include "codec/covering_size.h"
#include "codec/picture_rows.h"
#include "platform/linux/paper_blend.h"
#include "platform/linux/ycbcr_rows.h"

namespace glyph::linux_host {
namespace {

// The result is false every time, so a failing function can record why and return in one
// statement. A null reason is skipped.
bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

// unique_ptr calls its deleter only for a non-null pointer, so an object libheif never handed over
// needs no check here or in the deleters below.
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

// The size the file declares, known before any pixel is decoded. ImageSize tells what decoding
// really produced, and the two may differ.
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
    // A thumbnail that cannot be opened is passed over, as the primary picture can still serve.
    if (heif_image_handle_get_thumbnail(primary, id, &thumbnail).code != heif_error_Ok) continue;
    // Owned before the size test, so that the continue below releases it.
    Handle candidate(thumbnail);
    const PictureSize size = SizeOf(thumbnail);
    if (size.width < out.width || size.height < out.height) continue;
    // Areas are compared in 64 bits, and on a tie the earlier one stays. For an out of 400x300 and
    // thumbnails of 320x240, 1024x768 and 512x384, the first is too small, the second is taken,
    // and the third replaces it with 196608 pixels against 786432.
    if (!best || std::int64_t{size.width} * size.height <
                     std::int64_t{SizeOf(best.get()).width} * SizeOf(best.get()).height) {
      best = std::move(candidate);
    }
  }
  return best;
}

// 8-bit luma with chroma at 4:2:0, 4:2:2 or 4:4:4, or luma alone.
bool IsPlainPlanes(heif_image* image) {
  const heif_colorspace space = heif_image_get_colorspace(image);
  const heif_chroma chroma = heif_image_get_chroma_format(image);
  const bool layout =
      (space == heif_colorspace_YCbCr &&
       (chroma == heif_chroma_420 || chroma == heif_chroma_422 || chroma == heif_chroma_444)) ||
      (space == heif_colorspace_monochrome && chroma == heif_chroma_monochrome);
  // The row converters read one byte a sample, so deeper samples, which take two, would be
  // misread. False here sends DecodePicture to its RGB route.
  if (!layout || heif_image_get_bits_per_pixel_range(image, heif_channel_Y) != 8) return false;
  if (space == heif_colorspace_YCbCr &&
      (heif_image_get_bits_per_pixel_range(image, heif_channel_Cb) != 8 ||
       heif_image_get_bits_per_pixel_range(image, heif_channel_Cr) != 8)) {
    return false;
  }
  // Alpha is optional, but where present it is read as bytes too.
  return !heif_image_has_channel(image, heif_channel_Alpha) ||
         heif_image_get_bits_per_pixel_range(image, heif_channel_Alpha) == 8;
}

struct NclxDeleter {
  void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
using Nclx = std::unique_ptr<heif_color_profile_nclx, NclxDeleter>;

// What a call that gives out a colour description gave: the description
// when the call succeeded, else nothing. libheif may hand one over with an
// error too (it does when a stored value is out of range); the caller owns
// it then as well, so it is freed here, not kept.
Nclx TakeNclx(heif_error got, heif_color_profile_nclx* nclx) {
  Nclx owned(nclx);
  if (got.code != heif_error_Ok) owned.reset();
  return owned;
}

// The picture's own colour description, else its item's, else what
// libheif assumes without one: BT.601 at full range.
YCbCrMatrix MatrixOf(heif_image* image, const heif_image_handle* handle) {
  heif_color_profile_nclx* given = nullptr;
  const heif_error fromImage = heif_image_get_nclx_color_profile(image, &given);
  Nclx nclx = TakeNclx(fromImage, given);
  if (!nclx) {
    // TakeNclx has already taken over whatever the first call left here. Without clearing it, a
    // second call that wrote nothing would have the same pointer freed twice.
    given = nullptr;
    const heif_error fromItem = heif_image_handle_get_nclx_color_profile(handle, &given);
    nclx = TakeNclx(fromItem, given);
  }
  // With neither description found, the matrix keeps its default values.
  YCbCrMatrix matrix;
  if (nclx) {
    matrix.coefficients = static_cast<int>(nclx->matrix_coefficients);
    matrix.fullRange = nclx->full_range_flag != 0;
  }
  return matrix;
}

// A view of one channel inside a heif_image, which must outlive it. A missing channel has null
// data and gives null for every row, so callers can ask for its rows without a test.
struct Plane {
  const std::uint8_t* data = nullptr;
  int stride = 0;
  const std::uint8_t* Row(int y) const {
    // The stride is widened before multiplying: 65536 bytes times row 32768 is 2^31, one more than
    // an int holds.
    return data ? data + static_cast<std::ptrdiff_t>(stride) * y : nullptr;
  }
};

Plane PlaneOf(heif_image* image, heif_channel channel) {
  Plane plane;
  if (heif_image_has_channel(image, channel)) {
    plane.data = heif_image_get_plane_readonly(image, channel, &plane.stride);
  }
  return plane;
}

using Image = std::unique_ptr<heif_image, ImageDeleter>;

// The decoded picture's size, as its first plane has it.
PictureSize ImageSize(heif_image* image) {
  const heif_channel first = heif_image_get_colorspace(image) == heif_colorspace_RGB
                                 ? heif_channel_interleaved
                                 : heif_channel_Y;
  return {heif_image_get_width(image, first), heif_image_get_height(image, first)};
}

bool Covers(PictureSize got, PictureSize out) {
  return got.width >= out.width && got.height >= out.height;
}

// Luma and 4:2:0 chroma, as phones and encoders store them, to be turned
// into colour here row by row: asked for RGB, libheif would hold the whole
// picture once more (and asked for nothing in particular, it gives RGB).
// Deeper or unusual planes go through libheif's own conversion instead.
heif_error DecodePicture(const heif_image_handle* handle, const heif_decoding_options& options,
                         Image* out) {
  heif_image* image = nullptr;
  heif_error decoded =
      heif_decode_image(handle, &image, heif_colorspace_YCbCr, heif_chroma_420, &options);
  // Ownership is taken before the error is looked at, so an image handed over along with an error
  // is freed as well.
  out->reset(image);
  if (decoded.code == heif_error_Ok && image && !IsPlainPlanes(image)) {
    // The first decode is freed before the second starts, so the two pictures are not held
    // together. The raw pointer is cleared with it, or a second call that failed without writing
    // it would put a freed image back into out.
    out->reset();
    image = nullptr;
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    decoded = heif_decode_image(handle, &image, heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                &options);
    out->reset(image);
  }
  // Success without an image becomes an error, so callers may use the image as soon as the code is
  // Ok.
  if (decoded.code == heif_error_Ok && !image) decoded.code = heif_error_Decoder_plugin_error;
  return decoded;
}

// The decoded picture's rows, as colour over paper, into rows reduced to
// the covering size.
bool GiveRows(heif_image* image, YCbCrMatrix matrix, int coverWidth, int coverHeight, Pixel paper,
              Surface& target, std::string* reason) {
  const bool interleaved = heif_image_get_colorspace(image) == heif_colorspace_RGB;
  const heif_channel first = interleaved ? heif_channel_interleaved : heif_channel_Y;
  const PictureSize got = ImageSize(image);
  const Plane luma = PlaneOf(image, first);
  const bool rgba =
      interleaved && heif_image_get_chroma_format(image) == heif_chroma_interleaved_RGBA;
  // A row must hold all its pixels: at 1000 pixels wide, 4000 bytes for RGBA, 3000 for RGB and
  // 1000 for luma.
  if (!luma.data || got.width <= 0 || got.height <= 0 ||
      luma.stride < got.width * (interleaved ? (rgba ? 4 : 3) : 1)) {
    return Fail(reason, "its picture data is corrupt");
  }
  const Plane cb = interleaved ? Plane{} : PlaneOf(image, heif_channel_Cb);
  const Plane cr = interleaved ? Plane{} : PlaneOf(image, heif_channel_Cr);
  const Plane alpha = interleaved ? Plane{} : PlaneOf(image, heif_channel_Alpha);
  const heif_chroma chroma = heif_image_get_chroma_format(image);
  // 4:2:0 halves chroma both ways, 4:2:2 only across, and 4:4:4 not at all.
  const int shiftX = chroma == heif_chroma_444 ? 0 : 1;
  const int shiftY = chroma == heif_chroma_420 ? 1 : 0;
  if (!interleaved && cb.data) {
    // Rounded up, since an odd last column has a chroma sample too: 1001 pixels at 4:2:0 need
    // (1001 + 1) >> 1 = 501 samples.
    const int chromaWidth = (got.width + shiftX) >> shiftX;
    if (!cr.data || cb.stride < chromaWidth || cr.stride < chromaWidth ||
        heif_image_get_height(image, heif_channel_Cb) < (got.height + shiftY) >> shiftY) {
      return Fail(reason, "its picture data is corrupt");
    }
  }
  // Alpha is never subsampled, so it must match the luma in full.
  if (alpha.data &&
      (alpha.stride < got.width || heif_image_get_height(image, heif_channel_Alpha) < got.height)) {
    return Fail(reason, "its picture data is corrupt");
  }

  PictureRows rows;
  std::vector<Pixel> row;
  try {
    row.resize(static_cast<std::size_t>(got.width));
  } catch (const std::bad_alloc&) {
    return Fail(reason, "not enough memory for the picture");
  }
  // The covering size comes from the decoded size, not the declared one, so it fits the rows
  // really given below.
  if (!rows.Begin(got, CoveringSize(got, coverWidth, coverHeight), target)) {
    return Fail(reason, "not enough memory for the picture");
  }
  // Premultiplied colour already carries its alpha, and multiplying by it again would darken
  // translucent edges.
  const bool premultiplied = heif_image_is_premultiplied_alpha(image) != 0;
  for (int y = 0; y < got.height; ++y) {
    if (!interleaved) {
      // At 4:2:0 two luma rows share a chroma row: 6 and 7 both take row 3.
      YCbCrRowToPixels(luma.Row(y), cb.Row(y >> shiftY), cr.Row(y >> shiftY), got.width, shiftX,
                       matrix, row.data());
      // Blending works in place on the converted row, so it has to follow the colour conversion.
      if (alpha.data) {
        AlphaPlaneOverPaper(row.data(), alpha.Row(y), got.width, premultiplied, paper);
      }
    } else if (!rgba) {
      RgbToPixels(luma.Row(y), got.width, row.data());
    } else if (premultiplied) {
      PremultipliedRgbaOverPaper(luma.Row(y), got.width, paper, row.data());
    } else {
      StraightRgbaOverPaper(luma.Row(y), got.width, paper, row.data());
    }
    rows.Row(y, row.data());
  }
  rows.Finish();
  return true;
}

}  // namespace

bool DecodeHeifWithLibheif(std::span<const std::uint8_t> file, int coverWidth, int coverHeight,
                           Pixel paper, Surface& target, PictureSize* natural,
                           std::string* reason) {
  std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
  if (!context) return Fail(reason, "not enough memory for the picture");
  heif_context_set_max_decoding_threads(context.get(), kHeifDecodingThreads);
  // libheif keeps pointing into file instead of copying it, so the bytes must stay unchanged until
  // the context is freed on return.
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
  std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
  if (!options) return Fail(reason, "not enough memory for the picture");
  // Asks for deeper pictures at 8 bits a channel. IsPlainPlanes still checks the depth that comes
  // back.
  options->convert_hdr_to_8bit = 1;
  // A thumbnail serves when what it decodes to still covers the asked size.
  if (const Handle thumbnail = out.width < size.width ? CoveringThumbnail(primary, out) : nullptr) {
    Image image;
    // A thumbnail that fails to decode, or comes out smaller than declared, is dropped, and the
    // primary picture is decoded below. Ok guarantees an image, so its size can be read in the
    // same condition.
    if (DecodePicture(thumbnail.get(), *options, &image).code == heif_error_Ok &&
        Covers(ImageSize(image.get()), out)) {
      // From here a failure is final: the primary picture is not tried after rows may have reached
      // the target.
      if (!GiveRows(image.get(), MatrixOf(image.get(), thumbnail.get()), coverWidth, coverHeight,
                    paper, target, reason)) {
        return false;
      }
      // The primary's size, not the thumbnail's: a 4000x3000 picture shown from a 512x384
      // thumbnail still reports 4000x3000.
      if (natural) *natural = size;
      return true;
    }
  }
  // Tested only after the thumbnails, so a picture past the limit can still be shown from one.
  // 8192x8192 is exactly 2^26 pixels and passes; one more column is refused.
  if (std::int64_t{size.width} * size.height > kMaxHeifPixels)
    return Fail(reason, "it is too large");
  Image image;
  const heif_error decoded = DecodePicture(primary, *options, &image);
  // Kept apart from the other errors so that a shortage of memory is not reported as a corrupt
  // file.
  if (decoded.code == heif_error_Memory_allocation_error) {
    return Fail(reason, "not enough memory for the picture");
  }
  if (decoded.code != heif_error_Ok || !image) return Fail(reason, "its picture data is corrupt");
  if (!GiveRows(image.get(), MatrixOf(image.get(), primary), coverWidth, coverHeight, paper, target,
                reason)) {
    return false;
  }
  // What was decoded is the picture, whatever its header said.
  if (natural) *natural = ImageSize(image.get());
  return true;
}

}  // namespace glyph::linux_host
