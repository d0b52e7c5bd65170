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

// How far ahead of the blend its sources are fetched: 1 KB (from 512 B to
// 4 KB did as well). The hardware's own prefetching leaves a blend waiting
// on memory for a fifth of a step.
constexpr std::uintptr_t kFetchAheadBytes = 1024;

#if defined(__SSE2__)
// Asks for the cache line kFetchAheadBytes past `at`. The address is only
// a hint to the processor, which never faults on it, so it is reckoned as
// a number: past the end of a surface it points at nothing of ours.
inline void FetchAhead(const void* at) {
  const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(at) + kFetchAheadBytes;
  _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_NTA);
}
#endif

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
