#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "codec/byte_source.h"

namespace glyph::testing {

// The rest of a file after its first `from` bytes, 1500 bytes a read as a
// pipe gives them; with offsets, also read at any offset of the whole
// file, as a file on disk is. The caller keeps the bytes while it is read.
class RestOfFile final : public ByteSource {
 public:
  RestOfFile(std::span<const std::uint8_t> file, std::size_t from, bool offsets)
      : file_(file), at_(std::min(from, file.size())), offsets_(offsets) {}
  Opened Open() override { return Opened::kOpen; }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, std::size_t{1500}, file_.size() - at_});
    std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer);
    at_ += count;
    return static_cast<std::int64_t>(count);
  }
  bool ReadsAtOffsets() const override { return offsets_; }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override {
    if (!offsets_) return -1;
    if (offset >= file_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, file_.size() - offset);
    std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(offset), count, buffer);
    return static_cast<std::int64_t>(count);
  }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t at_;
  bool offsets_;
};

}  // namespace glyph::testing
