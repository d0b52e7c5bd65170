#pragma once
#include <filesystem>

#include "codec/byte_source.h"

namespace glyph::linux_host {

// A regular file read through its descriptor; folders, devices and pipes
// given by path are unreadable (standard input goes through a stream).
class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(std::filesystem::path path) : path_(std::move(path)) {}
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  Opened Open() override;
  std::int64_t Size() override { return size_; }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override;
  // Open only takes regular files, which pread reads at any offset.
  bool ReadsAtOffsets() const override { return size_ >= 0; }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override;

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  std::int64_t size_ = -1;
};

}  // namespace glyph::linux_host
