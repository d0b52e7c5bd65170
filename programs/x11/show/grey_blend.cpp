#include "x11/show/grey_blend.h"

#include <algorithm>

#include "base/blend.h"
#include "x11/show/streaming_stores.h"

namespace glyph::x11 {
namespace {

// The grey levels as pixels, a block at a time, blended by BlendRow: the
// ends of rows and builds without SSE2.
void BlendGreyPlainly(const std::uint8_t* grey, const Pixel* picture, Pixel* out, int count,
                      int opacity) {
  constexpr int kBlock = 64;
  Pixel below[kBlock];
  for (int x = 0; x < count; x += kBlock) {
    const int n = std::min(kBlock, count - x);
    for (int i = 0; i < n; ++i) below[i] = grey[x + i] * 0x010101u;
    BlendRow(below, picture + x, out + x, n, opacity);
  }
}

Rect BlendGreyPicture(const GreyArt& art, const Surface& picture, int left, int top, int opacity,
                      Surface& frame) {
  if (art.Width() != frame.Width() || art.Height() != frame.Height()) return {};
  const Rect area =
      PictureArea(frame.Width(), frame.Height(), picture.Width(), picture.Height(), left, top);
  for (int y = area.top; y < area.bottom; ++y) {
    StreamBlendGreyRow(art.Row(y) + area.left, picture.Row(y - top) + (area.left - left),
                       frame.Row(y) + area.left, area.Width(), opacity);
  }
  return area;
}

#if defined(__SSE2__)
// x / 255 rounded, for every sum a blend makes (up to 255 x 255), given
// x + 127: ((x + 127) x 0x8081) >> 23 is what BlendLanes gives, in two
// instructions instead of three.
inline __m128i DivideRounded(__m128i plus127) {
  return _mm_srli_epi16(_mm_mulhi_epu16(plus127, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Four pixels over the art's parts of their channels: the first two
// pixels' in `first`, the last two's in `second`. Written with nothing in
// their top bytes.
inline void BlendFourOverArtParts(__m128i first, __m128i second, const Pixel* picture, Pixel* out,
                                  __m128i take) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture));
  const __m128i low =
      DivideRounded(_mm_add_epi16(first, _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), take)));
  const __m128i high =
      DivideRounded(_mm_add_epi16(second, _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), take)));
  _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                   _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF)));
}

// Eight pixels over the art's parts of eight pixels, one 16-bit lane
// each, spread over their channels.
inline void BlendEightOverArtParts(__m128i parts, const Pixel* picture, Pixel* out, __m128i take) {
  const __m128i pairs = _mm_unpacklo_epi16(parts, parts);      // 0 0 1 1 2 2 3 3
  const __m128i morePairs = _mm_unpackhi_epi16(parts, parts);  // 4 4 5 5 6 6 7 7
  BlendFourOverArtParts(_mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs), picture,
                        out, take);
  BlendFourOverArtParts(_mm_unpacklo_epi32(morePairs, morePairs),
                        _mm_unpackhi_epi32(morePairs, morePairs), picture + 4, out + 4, take);
}

// Sixteen pixels over sixteen grey levels. The art's part of a channel,
// level x keep + 127, is worked out once per pixel.
inline void BlendSixteenOverGrey(const std::uint8_t* grey, const Pixel* picture, Pixel* out,
                                 __m128i keep, __m128i take) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(127);
  const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey));
  BlendEightOverArtParts(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(levels, zero), keep), half), picture, out,
      take);
  BlendEightOverArtParts(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(levels, zero), keep), half), picture + 8,
      out + 8, take);
}
#endif

}  // namespace

#if defined(__SSE2__)
void StreamBlendGreyRow(const std::uint8_t* grey, const Pixel* picture, Pixel* out, int count,
                        int opacity) {
  const int a = std::clamp(opacity, 0, 255);
  if (count <= 0) return;
  const int head = PixelsBeforeBoundary(out, count);
  BlendGreyPlainly(grey, picture, out, head, a);
  const __m128i take = _mm_set1_epi16(static_cast<short>(a));
  const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
  int x = head;
  // The levels' cache line is asked for at every sixteen levels, four times
  // a line: cheaper than counting.
  for (; x + 16 <= count; x += 16) {
    FetchAhead(grey + x);
    FetchAhead(picture + x);
    BlendSixteenOverGrey(grey + x, picture + x, out + x, keep, take);
  }
  BlendGreyPlainly(grey + x, picture + x, out + x, count - x, a);
}
#else
void StreamBlendGreyRow(const std::uint8_t* grey, const Pixel* picture, Pixel* out, int count,
                        int opacity) {
  BlendGreyPlainly(grey, picture, out, count, opacity);
}
#endif

Rect StreamBlendPicture(const GreyArt& art, const Surface& picture, int left, int top, int opacity,
                        Surface& frame) {
  const Rect area = BlendGreyPicture(art, picture, left, top, opacity, frame);
  FinishStreaming();
  return area;
}

}  // namespace glyph::x11
