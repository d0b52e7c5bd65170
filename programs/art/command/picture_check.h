#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "codec/picture_signature.h"
#include "platform/pictures.h"

namespace glyph::art {

// The largest picture the command takes: 65535 pixels a side (the most a
// JPEG or a GIF can have) and 2^28 pixels in all, which a 100-megapixel
// photo stays well under. A header that claims more is absurd or hostile.
constexpr std::int64_t kMaxSide = 65535;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// The size a picture's header claims, read from its first bytes; nothing
// when the bytes do not reach it. A metafile's size is its frame at 96 dots
// per inch.
std::optional<PictureSize> HeaderSize(PictureKind kind, std::span<const std::uint8_t> head);

// Why a file cannot be converted, found before the loader sees it: missing,
// unreadable, empty, not a picture by its first bytes, or a header that
// claims an absurd size. "" when none of these holds.
// *facts, when given, receives what was found of a file that passed.
struct PictureFacts {
  PictureKind kind = PictureKind::kUnknown;
  std::optional<PictureSize> size;  // as its header claims, when read
  std::uint64_t fileBytes = 0;
};
std::string CheckBeforeLoading(const std::string& path, PictureFacts* facts = nullptr);

// Why the loader rejected a file that passed CheckBeforeLoading: cut off
// before the end its headers promise, or else it cannot be decoded, for
// decoderReason when the loader gave one (a library missing is no damage),
// or as damaged.
std::string WhyNotLoaded(const std::string& path, const std::string& decoderReason = {});

}  // namespace glyph::art
