// Feeds arbitrary bytes to the picture kind sniffer and the completeness
// checks of every kind, whatever the bytes' own kind. Nothing may read past
// the data; and a file found complete must stay complete with more bytes
// after it, since each check only asks whether the bytes its headers
// promise are there.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "codec/picture_signature.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr glyph::PictureKind kKinds[] = {glyph::PictureKind::kUnknown,
                                         glyph::PictureKind::kBitmap,
                                         glyph::PictureKind::kGif,
                                         glyph::PictureKind::kJpeg,
                                         glyph::PictureKind::kPlaceableMetafile,
                                         glyph::PictureKind::kPlainMetafile,
                                         glyph::PictureKind::kPng,
                                         glyph::PictureKind::kWebp,
                                         glyph::PictureKind::kHeic,
                                         glyph::PictureKind::kAvif};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // The same bytes followed by a copy of themselves, in a buffer of its own
  // so that reads past the first copy are still caught.
  std::vector<std::uint8_t> longer(bytes.begin(), bytes.end());
  longer.insert(longer.end(), bytes.begin(), bytes.end());
  const glyph::PictureKind sniffed = glyph::SniffPicture(bytes);
  if (sniffed != glyph::PictureKind::kUnknown) Check(glyph::SniffPicture(longer) == sniffed);
  for (glyph::PictureKind kind : kKinds) {
    if (glyph::PictureLooksComplete(kind, bytes)) {
      Check(kind != glyph::PictureKind::kUnknown);
      Check(glyph::PictureLooksComplete(kind, longer));
    }
  }
  return 0;
}
