#include "codec/byte_source.h"

#include <algorithm>
#include <cstring>

namespace glyph {

ByteSource::Opened StreamByteSource::Open() {
  return in_ ? Opened::kOpen : Opened::kUnreadable;
}

std::int64_t StreamByteSource::Read(std::uint8_t* buffer, std::size_t size) {
  in_.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
  const std::int64_t got = in_.gcount();
  // A short read is the end only when the stream says so; anything else
  // that stopped it (badbit) is a read error.
  if (in_.bad()) return -1;
  return got;
}

std::int64_t SpanByteSource::Read(std::uint8_t* buffer, std::size_t size) {
  size = std::min(size, bytes_.size() - at_);
  if (size > 0) std::memcpy(buffer, bytes_.data() + at_, size);
  at_ += size;
  return static_cast<std::int64_t>(size);
}

std::int64_t SpanByteSource::ReadAt(std::uint64_t offset, std::uint8_t* buffer,
                                    std::size_t size) {
  if (offset >= bytes_.size()) return 0;
  size = std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
  if (size > 0) std::memcpy(buffer, bytes_.data() + offset, size);
  return static_cast<std::int64_t>(size);
}

}  // namespace glyph
