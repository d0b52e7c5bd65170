#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace glyph::linux_host {

// What a Windows metafile's headers say, once its records have been
// walked and found sound.
struct MetafileLayout {
  bool placeable = false;
  // The placeable header's bounds and resolution; zero for a plain file.
  int left = 0, top = 0, right = 0, bottom = 0;
  int unitsPerInch = 0;
  std::size_t records = 0;
};

// More records than this make a metafile too costly to play.
inline constexpr std::size_t kMaxMetafileRecords = std::size_t{1} << 18;

// A bitmap inside a metafile larger than this (pixels) makes it unsound.
inline constexpr std::int64_t kMaxMetafileBitmapPixels = std::int64_t{1} << 22;

// Walks a metafile (placeable or plain) before libwmf sees it, which has a
// history of crashing on malformed files: the headers must be sound, every
// record must lie inside the file and end in the end record, within
// kMaxMetafileRecords; point and text counts must fit their records, and a
// device-independent bitmap inside a record must be within
// kMaxMetafileBitmapPixels and, uncompressed, have all its bits. False with a reason otherwise.
bool CheckMetafile(std::span<const std::uint8_t> file, MetafileLayout* layout,
                   std::string* reason);

}  // namespace glyph::linux_host
