#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <span>

namespace glyph {

// A file as the picture pipeline reads it. The platform opens it and reads
// its bytes; the pipeline does the reading loop and enforces the size cap,
// so no system call sits in the portable code.
class ByteSource {
 public:
  enum class Opened { kOpen, kMissing, kUnreadable };

  virtual ~ByteSource() = default;
  // Opens the file, once, before any other call. A folder or a device is
  // kUnreadable.
  virtual Opened Open() = 0;
  // The file's size in bytes when the system knows it, else -1 (a pipe).
  // It only sizes the buffer and refuses a file over the cap early: the
  // bytes Read gives are what counts.
  virtual std::int64_t Size() { return -1; }
  // Reads up to size bytes: the count read, 0 at the end, -1 on an error.
  virtual std::int64_t Read(std::uint8_t* buffer, std::size_t size) = 0;
  // Whether ReadAt works: a file on disk or in memory can be read at any
  // offset, a pipe cannot. A decoder that reads several parts of a file at
  // once asks first.
  virtual bool ReadsAtOffsets() const { return false; }
  // Reads up to size bytes from the file's offset (counted from its first
  // byte, whatever Read has taken), leaving Read's position be: the count
  // read, 0 past the end, -1 on an error or where ReadsAtOffsets is false.
  virtual std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) {
    (void)offset, (void)buffer, (void)size;
    return -1;
  }
};

// The bytes of a stream opened by the caller (standard input, a file
// stream). A stream in a failed state at the start is kUnreadable.
class StreamByteSource final : public ByteSource {
 public:
  explicit StreamByteSource(std::istream& in) : in_(in) {}
  Opened Open() override;
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override;

 private:
  std::istream& in_;
};

// The bytes of a buffer the caller keeps while it is read.
class SpanByteSource final : public ByteSource {
 public:
  explicit SpanByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  Opened Open() override { return Opened::kOpen; }
  std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override;
  bool ReadsAtOffsets() const override { return true; }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override;

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

}  // namespace glyph
