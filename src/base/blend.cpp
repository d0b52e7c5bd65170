#include "base/blend.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glyph {

namespace {

// One byte, every channel alike: x / 255 rounded is
// (x + 128 + ((x + 128) >> 8)) >> 8, and every sum here fits in 16 bits
// (255 x 255 + 128 + 254), so the loop below runs in 16-bit lanes.
inline std::uint8_t BlendByte(std::uint8_t b, std::uint8_t p, std::uint16_t keep,
                              std::uint16_t take) {
  const auto x = static_cast<std::uint16_t>(b * keep + p * take + 128);
  return static_cast<std::uint8_t>((x + (x >> 8)) >> 8);
}

// A step of a fade is bound by memory: it reads the art and the picture
// and writes the frame. Where SSE2 is there (every x86-64), the bytes are
// blended 16 at a time and stored past the cache. Elsewhere, and for the
// bytes either side, the rows never overlap (art, picture and frame are
// different surfaces) and the blocks have a fixed length, so that the
// compiler vectorises the loop at the build's usual optimisation.
void BlendBytes(const std::uint8_t* __restrict below, const std::uint8_t* __restrict picture,
                std::uint8_t* __restrict out, std::size_t n, std::uint32_t opacity) {
  const auto take = static_cast<std::uint16_t>(opacity);
  const auto keep = static_cast<std::uint16_t>(255 - opacity);
  constexpr std::size_t kBlock = 32;
  std::size_t k = 0;
#if defined(__SSE2__)
  // Bytes up to the frame's next 16-byte boundary, then whole vectors
  // stored past the cache: the frame is written once and read by the X
  // server, so loading its old lines into the cache first is wasted.
  for (; k < n && (reinterpret_cast<std::uintptr_t>(out + k) & 15) != 0; ++k) {
    out[k] = BlendByte(below[k], picture[k], keep, take);
  }
  const __m128i keepLanes = _mm_set1_epi16(static_cast<short>(keep));
  const __m128i takeLanes = _mm_set1_epi16(static_cast<short>(take));
  const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
  const auto blendHalf = [&](__m128i b, __m128i p) {
    __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(b, keepLanes), _mm_mullo_epi16(p, takeLanes)), half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  for (; k + 16 <= n; k += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + k));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + k));
    const __m128i lo = blendHalf(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(p, zero));
    const __m128i hi = blendHalf(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(p, zero));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
  }
  _mm_sfence();
#endif
  for (; k + kBlock <= n; k += kBlock) {
    for (std::size_t j = 0; j < kBlock; ++j) {
      out[k + j] = BlendByte(below[k + j], picture[k + j], keep, take);
    }
  }
  for (; k < n; ++k) out[k] = BlendByte(below[k], picture[k], keep, take);
}

}  // namespace

void BlendRow(const Pixel* below, const Pixel* picture, Pixel* out, int count, int opacity) {
  if (count <= 0) return;
  const std::uint32_t a = static_cast<std::uint32_t>(std::clamp(opacity, 0, 255));
  if (a == 0) {
    std::memmove(out, below, static_cast<std::size_t>(count) * sizeof(Pixel));
    return;
  }
  if (a == 255) {
    std::memmove(out, picture, static_cast<std::size_t>(count) * sizeof(Pixel));
    return;
  }
  BlendBytes(reinterpret_cast<const std::uint8_t*>(below),
             reinterpret_cast<const std::uint8_t*>(picture), reinterpret_cast<std::uint8_t*>(out),
             static_cast<std::size_t>(count) * sizeof(Pixel), a);
}

Rect BlendPicture(const Surface& art, const Surface& picture, int left, int top, int opacity,
                  Surface& frame) {
  if (art.Width() != frame.Width() || art.Height() != frame.Height()) return {};
  const Rect area{std::max(0, left), std::max(0, top),
                  std::min(frame.Width(), left + picture.Width()),
                  std::min(frame.Height(), top + picture.Height())};
  if (area.Width() <= 0 || area.Height() <= 0) return {};
  for (int y = area.top; y < area.bottom; ++y) {
    BlendRow(art.Row(y) + area.left, picture.Row(y - top) + (area.left - left),
             frame.Row(y) + area.left, area.Width(), opacity);
  }
  return area;
}

}  // namespace glyph
