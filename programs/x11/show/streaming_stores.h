#pragma once
// What the frame's streaming writers share: stores that go past the caches
// take whole aligned 16 bytes, and the sources are fetched ahead.
#include <algorithm>
#include <cstdint>

#include "base/surface.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glyph::x11 {

// How far ahead of the blend the sources are fetched, in pixels: 1 KB
// (from 512 B to 4 KB did as well). The hardware's own prefetching leaves
// a blend waiting on memory for a fifth of a step; asking past the end of
// a surface is harmless.
constexpr int kFetchAhead = 256;

// The pixels of a row starting at `out` before the first 16-byte boundary,
// which are written plainly (at most `count`).
inline int PixelsBeforeBoundary(const Pixel* out, int count) {
  const auto misaligned = (reinterpret_cast<std::uintptr_t>(out) / sizeof(Pixel)) % 4;
  return std::min(count, static_cast<int>((4 - misaligned) % 4));
}

// Streaming stores are weakly ordered: done before the server reads.
inline void FinishStreaming() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace glyph::x11
