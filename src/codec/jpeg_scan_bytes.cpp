#include "codec/jpeg_scan_bytes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace glyph::jpeg {

ScanBytes::ScanBytes(std::span<const std::uint8_t> data, std::size_t begin)
    : reader_(data, begin) {}

ScanBytes::ScanBytes(ByteSource& source, std::uint64_t begin, std::uint64_t end, int blocksPerMcu)
    : source_(&source),
      windowAt_(begin),
      end_(std::max(begin, end)),
      ahead_(kAhead + static_cast<std::size_t>(std::max(blocksPerMcu, 1) - 1) * kBlockBytes),
      reader_({}, 0) {
  window_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(kWindow, end_ - begin)));
  MoveWindow(0);
}

void ScanBytes::KeepAhead() {
  if (!source_) return;
  for (;;) {
    const std::size_t at = reader_.Position();
    const bool whole = windowAt_ + window_.size() >= end_;
    // The bytes ahead count from past the fill bytes before a restart
    // marker and its number, which the MCU's restart takes first.
    if (whole || (!OnlyFillAhead() && window_.size() - fillTo_ > ahead_)) return;
    const std::size_t held = window_.size();
    MoveWindow(at);
    if (window_.size() == held - at) return;  // nothing more could be read
  }
}

// Whether everything ahead of the reader is 0xFF: fill bytes, whose
// restart marker lies beyond the window.
bool ScanBytes::OnlyFillAhead() {
  fillTo_ = std::max(fillTo_, reader_.Position());
  while (fillTo_ < window_.size() && window_[fillTo_] == 0xFF) ++fillTo_;
  return fillTo_ == window_.size();
}

// Drops the bytes before window_[from] and reads on to kWindow bytes, or
// beyond when the kept bytes already fill it (a long run of fill bytes,
// which then grows by half at a time, so that a run is read in a few
// steps rather than a step per ahead_ bytes).
void ScanBytes::MoveWindow(std::size_t from) {
  const std::size_t kept = window_.size() - from;
  if (kept > 0 && from > 0) std::memmove(window_.data(), window_.data() + from, kept);
  windowAt_ += from;
  fillTo_ = fillTo_ > from ? fillTo_ - from : 0;
  const std::uint64_t left = end_ - windowAt_;
  std::size_t want = std::max(kWindow, kept + std::max(ahead_, kept / 2));
  want = static_cast<std::size_t>(std::min<std::uint64_t>(want, left));
  std::size_t have = kept;
  try {
    window_.resize(want);
  } catch (const std::bad_alloc&) {
    want = std::max(kept, window_.capacity());
    window_.resize(want);
  }
  while (have < want) {
    const std::int64_t got = source_->ReadAt(windowAt_ + have, window_.data() + have, want - have);
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  window_.resize(have);
  if (have < want) end_ = windowAt_ + have;  // read no further
  reader_.Rebase(window_, 0);
}

}  // namespace glyph::jpeg
