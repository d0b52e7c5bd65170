/*
 * Decodes a JPEG file at a reduced size with the portable decoder. Load reads the whole file into
 * memory, turns away other kinds and incomplete files before any decoding, then picks a reduction
 * from the header's size and the size asked for. The caller gets the reduced pixels, while natural
 * receives the full size from the header.
 */
#include "x11/show/portable_jpeg_loader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "base/memory_surface.h"
#include "base/native_path.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/picture_signature.h"

namespace glyph::x11 {
namespace {

// Files larger than this are no pictures a saver shows.
constexpr std::streamoff kMaxFileBytes = 512LL << 20;

bool ReadWhole(const std::u16string& path, std::vector<std::uint8_t>* bytes) {
  std::ifstream file(NativePath(path), std::ios::binary | std::ios::ate);
  if (!file) return false;
  // Opened at its end, the file tells its size here; a failed tellg gives -1 and is turned away
  // along with empty files.
  const std::streamoff size = file.tellg();
  if (size <= 0 || size > kMaxFileBytes) return false;
  bytes->resize(static_cast<std::size_t>(size));
  file.seekg(0);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes->data()), size));
}

}  // namespace

bool PortableJpegLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                              int maxWidth, int maxHeight) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWhole(path, &bytes)) return false;
  if (SniffPicture(bytes) != PictureKind::kJpeg || !PictureLooksComplete(PictureKind::kJpeg, bytes)) {
    return false;
  }
  JpegHeader header;
  if (!ReadJpegHeader(bytes, &header) || header.width <= 0 || header.height <= 0) return false;
  int minWidth = 0, minHeight = 0;
  if (maxWidth > 0 && maxHeight > 0) {
    // The smallest size that still covers maxWidth x maxHeight.
    const double scale = std::max(static_cast<double>(maxWidth) / header.width,
                                  static_cast<double>(maxHeight) / header.height);
    // A 4000 x 3000 file for 1000 x 500 has scale 0.25, so the minimum is 1000 x 750. Without an
    // asked size both minimums stay 0.
    minWidth = static_cast<int>(std::ceil(header.width * scale));
    minHeight = static_cast<int>(std::ceil(header.height * scale));
  }
  MemorySurface decoded;
  const int reduction = ChooseJpegReduction(header.width, header.height, minWidth, minHeight);
  if (DecodeJpegReduced(bytes, reduction, decoded) != JpegDecodeStatus::kOk) return false;
  if (auto* memory = dynamic_cast<MemorySurface*>(&target)) {
    *memory = std::move(decoded);
  } else {
    return false;
  }
  *natural = {header.width, header.height};
  return true;
}

}  // namespace glyph::x11
