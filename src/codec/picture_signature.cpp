#include "codec/picture_signature.h"

#include <algorithm>
#include <cstring>

#include "codec/jpeg_reduced_decoder.h"

namespace glyph {
namespace {

std::uint32_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return b[at] | b[at + 1] << 8;
}
std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return Le16(b, at) | Le16(b, at + 2) << 16;
}

std::uint32_t Be32(std::span<const std::uint8_t> b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

bool StartsWith(std::span<const std::uint8_t> b, const char* magic, std::size_t n) {
  return b.size() >= n && std::memcmp(b.data(), magic, n) == 0;
}

bool BitmapComplete(std::span<const std::uint8_t> b) {
  if (b.size() < 14 + 12) return false;
  const std::uint64_t dataOffset = Le32(b, 10);
  const std::uint32_t headerSize = Le32(b, 14);
  std::uint64_t width, height, bitCount, compression = 0, imageSize = 0;
  if (headerSize == 12) {  // OS/2 core header
    width = Le16(b, 18);
    height = Le16(b, 20);
    bitCount = Le16(b, 24);
  } else {
    if (headerSize < 40 || b.size() < 14 + 40) return false;
    const std::int32_t w = static_cast<std::int32_t>(Le32(b, 18));
    const std::int32_t h = static_cast<std::int32_t>(Le32(b, 22));
    width = static_cast<std::uint64_t>(w < 0 ? -static_cast<std::int64_t>(w) : w);
    height = static_cast<std::uint64_t>(h < 0 ? -static_cast<std::int64_t>(h) : h);
    bitCount = Le16(b, 28);
    compression = Le32(b, 30);
    imageSize = Le32(b, 34);
  }
  if (width == 0 || height == 0 || bitCount > 64 || dataOffset > b.size()) return false;
  constexpr std::uint32_t kRgb = 0, kBitfields = 3;
  if (compression == kRgb || compression == kBitfields) {
    const std::uint64_t stride = (width * bitCount + 31) / 32 * 4;
    return stride <= (b.size() - dataOffset) / height;
  }
  // Run-length and embedded formats: the header's own byte count, if given.
  return dataOffset + imageSize <= b.size();
}

// The 18-byte metafile header at start (after the 22-byte placeable header,
// or at 0), whose size field counts 16-bit words from the header on.
bool MetafileComplete(std::span<const std::uint8_t> b, std::size_t start) {
  if (b.size() < start + 18) return false;
  const std::uint64_t words = Le32(b, start + 6);
  return words >= 9 && start + words * 2 <= b.size();
}

// The metafile header: type 1 (in memory) or 2 (on disk), a header of 9
// words, version 1.0 or 3.0.
bool IsPlainMetafileHeader(std::span<const std::uint8_t> b) {
  if (b.size() < 6) return false;
  const std::uint32_t type = Le16(b, 0), words = Le16(b, 2), version = Le16(b, 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Steps over a chain of data sub-blocks ending in an empty one.
bool SkipSubBlocks(std::span<const std::uint8_t> b, std::size_t* at) {
  while (*at < b.size()) {
    const std::size_t length = b[(*at)++];
    if (length == 0) return true;
    *at += length;
  }
  return false;
}

// The first image, the one shown, must be whole: its descriptor, colour
// table and every data sub-block up to the terminating empty one.
bool GifComplete(std::span<const std::uint8_t> b) {
  if (b.size() < 13) return false;
  std::size_t at = 13;
  if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);  // global colour table
  while (at < b.size()) {
    const std::uint8_t block = b[at++];
    if (block == 0x21) {  // extension: label, then sub-blocks
      ++at;
      if (!SkipSubBlocks(b, &at)) return false;
    } else if (block == 0x2C) {  // image descriptor
      if (b.size() - at < 9) return false;
      const std::uint8_t flags = b[at + 8];
      at += 9;
      if (flags & 0x80) at += 3u << ((flags & 7) + 1);  // local colour table
      ++at;  // LZW minimum code size
      return at <= b.size() && SkipSubBlocks(b, &at);
    } else {
      return false;  // the trailer before any image, or no GIF block at all
    }
  }
  return false;
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";

bool IsType(std::span<const std::uint8_t> b, std::size_t at, const char* type) {
  return std::memcmp(b.data() + at, type, 4) == 0;
}

// The chunks from the header to the end chunk must all be there: a header
// chunk first, of 13 bytes, then every chunk whole (length, type, data,
// check value) up to IEND. What the header says libpng judges.
bool PngComplete(std::span<const std::uint8_t> b) {
  constexpr std::uint32_t kLargestChunk = 0x7FFFFFFF;
  std::size_t at = 8;
  if (b.size() < at + 8 + 13 + 4 || Be32(b, at) != 13 || !IsType(b, at + 4, "IHDR")) return false;
  while (b.size() - at >= 12) {
    const std::uint32_t length = Be32(b, at);
    if (length > kLargestChunk || b.size() - at - 12 < length) return false;
    if (IsType(b, at + 4, "IEND")) return true;
    at += 12 + std::size_t{length};
  }
  return false;
}

bool IsWebp(std::span<const std::uint8_t> b) {
  return b.size() >= 12 && StartsWith(b, "RIFF", 4) && IsType(b, 8, "WEBP");
}

// The RIFF form's length must lie within the file, and its first chunk be
// one of WebP's three kinds of picture header.
bool WebpComplete(std::span<const std::uint8_t> b) {
  if (!IsWebp(b) || b.size() < 20) return false;
  const std::uint64_t formBytes = Le32(b, 4);
  if (formBytes < 12 || 8 + formBytes > b.size()) return false;
  return IsType(b, 12, "VP8 ") || IsType(b, 12, "VP8L") || IsType(b, 12, "VP8X");
}

// The brands of a HEIF file's leading file type box, major brand first,
// give its coding: AVIF for AV1 pictures, HEIC for HEVC ones; a file that
// names only the generic image brands is taken as HEIC. The compatible
// brands count only when the whole box is there, so that more bytes never
// change the verdict.
PictureKind HeifKind(std::span<const std::uint8_t> b) {
  if (b.size() < 16 || !IsType(b, 4, "ftyp") || Be32(b, 0) < 16) return PictureKind::kUnknown;
  const std::size_t boxEnd = Be32(b, 0) <= b.size() ? Be32(b, 0) : 0;
  auto brandIn = [&](std::span<const char* const> brands) {
    for (std::size_t at = 8; at + 4 <= boxEnd; at += at == 8 ? 8 : 4) {
      for (const char* brand : brands) {
        if (IsType(b, at, brand)) return true;
      }
    }
    return false;
  };
  if (IsType(b, 8, "avif") || IsType(b, 8, "avis")) return PictureKind::kAvif;
  static constexpr const char* kHevcBrands[] = {"heic", "heix", "heim", "heis",
                                                "hevc", "hevx", "hevm", "hevs"};
  static constexpr const char* kAvifBrands[] = {"avif", "avis"};
  static constexpr const char* kGenericBrands[] = {"mif1", "msf1"};
  for (const char* brand : kHevcBrands) {
    if (IsType(b, 8, brand)) return PictureKind::kHeic;
  }
  if (brandIn(kAvifBrands)) return PictureKind::kAvif;
  if (brandIn(kHevcBrands) || brandIn(kGenericBrands)) return PictureKind::kHeic;
  return PictureKind::kUnknown;
}

// Every top-level box must end within the file: a box of size 0 runs to
// the end, size 1 gives a 64-bit size after the type.
bool HeifComplete(std::span<const std::uint8_t> b) {
  std::size_t at = 0;
  while (at < b.size()) {
    if (b.size() - at < 8) return false;
    std::uint64_t size = Be32(b, at);
    if (size == 0) return true;
    if (size == 1) {
      if (b.size() - at < 16) return false;
      size = std::uint64_t{Be32(b, at + 8)} << 32 | Be32(b, at + 12);
      if (size < 16) return false;
    } else if (size < 8) {
      return false;
    }
    if (size > b.size() - at) return false;
    at += static_cast<std::size_t>(size);
  }
  return true;
}

}  // namespace

PictureKind SniffPicture(std::span<const std::uint8_t> b) {
  if (StartsWith(b, "BM", 2)) return PictureKind::kBitmap;
  if (StartsWith(b, "GIF87a", 6) || StartsWith(b, "GIF89a", 6)) return PictureKind::kGif;
  if (StartsWith(b, "\xFF\xD8\xFF", 3)) return PictureKind::kJpeg;
  if (StartsWith(b, "\xD7\xCD\xC6\x9A", 4)) return PictureKind::kPlaceableMetafile;
  if (IsPlainMetafileHeader(b)) return PictureKind::kPlainMetafile;
  if (StartsWith(b, kPngSignature, 8)) return PictureKind::kPng;
  if (IsWebp(b)) return PictureKind::kWebp;
  return HeifKind(b);
}

std::string_view PictureKindExtension(PictureKind kind) {
  switch (kind) {
    case PictureKind::kBitmap:
      return ".bmp";
    case PictureKind::kGif:
      return ".gif";
    case PictureKind::kJpeg:
      return ".jpg";
    case PictureKind::kPlaceableMetafile:
    case PictureKind::kPlainMetafile:
      return ".wmf";
    case PictureKind::kPng:
      return ".png";
    case PictureKind::kWebp:
      return ".webp";
    case PictureKind::kHeic:
      return ".heic";
    case PictureKind::kAvif:
      return ".avif";
    case PictureKind::kUnknown:
      break;
  }
  return {};
}

bool PictureLooksComplete(PictureKind kind, std::span<const std::uint8_t> b) {
  switch (kind) {
    case PictureKind::kBitmap: return BitmapComplete(b);
    case PictureKind::kGif: return GifComplete(b);
    case PictureKind::kJpeg: return JpegHasEndOfImage(b);
    case PictureKind::kPlaceableMetafile: return MetafileComplete(b, 22);
    case PictureKind::kPlainMetafile: return IsPlainMetafileHeader(b) && MetafileComplete(b, 0);
    case PictureKind::kPng:
      return StartsWith(b, kPngSignature, 8) && PngComplete(b);
    case PictureKind::kWebp:
      return WebpComplete(b);
    case PictureKind::kHeic:
    case PictureKind::kAvif:
      return HeifKind(b) == kind && HeifComplete(b);
    case PictureKind::kUnknown: break;
  }
  return false;
}

}  // namespace glyph
