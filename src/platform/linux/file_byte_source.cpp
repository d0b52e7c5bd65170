/*
 * Reads a regular file through one descriptor, which Open obtains and the destructor closes; both
 * reads retry when a signal interrupts them and return -1 on other errors.
 */
#include "platform/linux/file_byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace glyph::linux_host {

FileByteSource::~FileByteSource() {
  if (fd_ >= 0) close(fd_);
}

ByteSource::Opened FileByteSource::Open() {
  // Not blocking on open: a FIFO given by path must not hang the load.
  fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // ENOTDIR means a plain file stands where the path needs a folder, so it counts as missing too.
  if (fd_ < 0) return errno == ENOENT || errno == ENOTDIR ? Opened::kMissing : Opened::kUnreadable;
  struct stat info {};
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return Opened::kUnreadable;
  size_ = static_cast<std::int64_t>(info.st_size);
  return Opened::kOpen;
}

std::int64_t FileByteSource::Read(std::uint8_t* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = read(fd_, buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

std::int64_t FileByteSource::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) {
  // No file reaches past INT64_MAX, so this is end of file; the cast below would turn such an
  // offset negative.
  if (offset > static_cast<std::uint64_t>(INT64_MAX)) return 0;
  for (;;) {
    const ssize_t got = pread(fd_, buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

}  // namespace glyph::linux_host
