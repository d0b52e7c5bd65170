#include "x11/show/streaming_blend.h"

#include <algorithm>

#include "base/blend.h"
#include "x11/show/streaming_stores.h"

namespace glyph::x11 {
namespace {

// Copies a row, its whole aligned 16-byte blocks past the caches.
void StreamCopyRow(const Pixel* from, Pixel* out, int count) {
#if defined(__SSE2__)
  const int head = PixelsBeforeBoundary(out, count);
  std::copy_n(from, head, out);
  int x = head;
  for (; x + 4 <= count; x += 4) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
  }
  std::copy_n(from + x, count - x, out + x);
#else
  std::copy_n(from, count, out);
#endif
}

Rect Clipped(const Surface& from, const Rect& area, const Surface& to) {
  return {std::max(0, area.left), std::max(0, area.top),
          std::min({area.right, from.Width(), to.Width()}),
          std::min({area.bottom, from.Height(), to.Height()})};
}

}  // namespace

#if defined(__SSE2__)
namespace {

// Eight channels in 16-bit lanes, as BlendRow rounds them: x = below x keep
// + picture x take + 128, then (x + (x >> 8)) >> 8, which is x / 255
// rounded for every sum that occurs.
inline __m128i BlendLanes(__m128i below, __m128i picture, __m128i keep, __m128i take) {
  const __m128i x =
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(below, keep), _mm_mullo_epi16(picture, take)),
                    _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Four pixels.
inline __m128i BlendFour(__m128i below, __m128i picture, __m128i keep, __m128i take) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i low =
      BlendLanes(_mm_unpacklo_epi8(below, zero), _mm_unpacklo_epi8(picture, zero), keep, take);
  const __m128i high =
      BlendLanes(_mm_unpackhi_epi8(below, zero), _mm_unpackhi_epi8(picture, zero), keep, take);
  return _mm_packus_epi16(low, high);
}

}  // namespace

void StreamBlendRow(const Pixel* below, const Pixel* picture, Pixel* out, int count, int opacity) {
  const int a = std::clamp(opacity, 0, 255);
  if (count <= 0) return;
  if (a == 0 || a == 255) {
    StreamCopyRow(a == 0 ? below : picture, out, count);
    return;
  }
  // Streaming stores take whole aligned 16 bytes: the pixels before the
  // first such boundary, and those after the last, are blended plainly.
  const int head = PixelsBeforeBoundary(out, count);
  BlendRow(below, picture, out, head, a);
  const __m128i take = _mm_set1_epi16(static_cast<short>(a));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
  const auto blendFour = [&](int at) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + at));
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + at));
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + at), BlendFour(b, p, keep, take));
  };
  int x = head;
  // A cache line of each source at a time, asked for well ahead.
  for (; x + 16 <= count; x += 16) {
    FetchAhead(below + x);
    FetchAhead(picture + x);
    for (int four = 0; four < 16; four += 4) blendFour(x + four);
  }
  for (; x + 4 <= count; x += 4) blendFour(x);
  BlendRow(below + x, picture + x, out + x, count - x, a);
}

#else

void StreamBlendRow(const Pixel* below, const Pixel* picture, Pixel* out, int count, int opacity) {
  BlendRow(below, picture, out, count, opacity);
}

#endif

Rect StreamBlendPicture(const Surface& art, const Surface& picture, int left, int top, int opacity,
                        Surface& frame) {
  const Rect area = BlendPicture(art, picture, left, top, opacity, frame, StreamBlendRow);
  FinishStreaming();
  return area;
}

void StreamCopyBlock(const Surface& from, const Rect& area, Surface& to) {
  const Rect clipped = Clipped(from, area, to);
  if (IsEmpty(clipped)) return;
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    StreamCopyRow(from.Row(y) + clipped.left, to.Row(y) + clipped.left, clipped.Width());
  }
  FinishStreaming();
}

}  // namespace glyph::x11
