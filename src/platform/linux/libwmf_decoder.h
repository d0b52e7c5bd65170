#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/surface.h"
#include "base/picture_size.h"

namespace glyph::linux_host {

// Renders larger than this (pixels) are refused before libwmf allocates.
inline constexpr std::int64_t kMaxMetafilePixels = std::int64_t{1} << 25;
// libwmf's own allocations for one metafile are capped at this.
inline constexpr std::size_t kLibwmfMemoryLimit = std::size_t{256} << 20;
// Playing stops (and fails) after this many milliseconds, unless the
// caller gives another limit.
inline constexpr int kMetafilePlayMilliseconds = 5000;
// Pens are drawn at most this wide, in pixels of the output.
inline constexpr double kWidestPenPixels = 32;

// Renders a Windows metafile with libwmf's gd device. Its natural size at
// dotsPerInch is, for a placeable file, its bounds in inches at that
// resolution (rounded through hundredths of millimetres, as the Windows
// picture object does); for a plain file, which has no inch, the extent of
// what it draws in logical units taken as pixels at 96 dpi. It is drawn
// at its natural size, or smaller when that exceeds coverWidth x
// coverHeight both ways (the smallest proportional size still covering
// them), over paper where it draws nothing (black by default, as the
// Windows picture object draws a metafile onto a black bitmap and paints
// no page of its own).
// The file is walked by CheckMetafile first; libwmf's allocations are
// capped, pens are narrowed to kWidestPenPixels and a play that runs
// longer than playLimit is stopped. On failure the target's
// contents are undefined and *reason says why.
bool DecodeMetafileWithLibwmf(
    std::span<const std::uint8_t> file, int coverWidth, int coverHeight, int dotsPerInch,
    Surface& target, PictureSize* natural, std::string* reason,
    std::chrono::milliseconds playLimit = std::chrono::milliseconds(kMetafilePlayMilliseconds),
    Pixel paper = 0);

}  // namespace glyph::linux_host
