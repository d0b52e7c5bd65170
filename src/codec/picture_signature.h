#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace glyph {

// What a picture file's first bytes say it is. A plain metafile is one
// without the placeable header: it starts with the metafile header itself
// and carries no size of its own. HEIC and AVIF are the two codings of the
// HEIF container (ISO base media boxes), told apart by its brands.
enum class PictureKind {
  kUnknown,
  kBitmap,
  kGif,
  kJpeg,
  kPlaceableMetafile,
  kPlainMetafile,
  kPng,
  kWebp,
  kHeic,
  kAvif,
};

PictureKind SniffPicture(std::span<const std::uint8_t> bytes);

// The usual file name extension of a kind, with its dot (".jpg", ".wmf"
// for both metafiles); "" for kUnknown. For naming a file whose kind only
// its content shows.
std::string_view PictureKindExtension(PictureKind kind);

// Whether the file holds all the bytes its headers promise. The system's
// decoders show a cut-off file as a partly grey picture; such a file is
// treated as unreadable instead.
bool PictureLooksComplete(PictureKind kind, std::span<const std::uint8_t> bytes);

}  // namespace glyph
