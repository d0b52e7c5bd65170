/*
 * Copies a stream into a temporary file, 64 KiB at a time. The constructor does all the work: it
 * reads the first chunk before the file exists, because those bytes decide the extension, then one
 * loop writes that chunk and the ones after it. A failure sets the error text and leaves the path
 * empty, so a non-empty path means a complete copy, which the destructor unlinks.
 */
#include "art/command/standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "codec/picture_signature.h"

namespace glyph::art {
namespace {

std::string ExtensionOf(std::span<const std::uint8_t> head) {
  const std::string_view extension = PictureKindExtension(SniffPicture(head));
  return std::string(extension.empty() ? ".bin" : extension);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // A write may take only part of the data, so the loop moves on by what was taken.
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

StandardInputFile::StandardInputFile(std::istream& in, std::string_view source) {
  std::vector<char> chunk(64 * 1024);
  in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  std::size_t got = static_cast<std::size_t>(in.gcount());
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder && *folder ? folder : "/tmp") + "/glyphorama-art.XXXXXX";
  const std::string extension =
      ExtensionOf({reinterpret_cast<const std::uint8_t*>(chunk.data()), got});
  name += extension;
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // mkstemps fills in the X's in place, so it needs a writable, NUL-ended buffer and the length of
  // what follows them, 4 for ".bin".
  const int fd = ::mkstemps(buffer.data(), static_cast<int>(extension.size()));
  if (fd < 0) {
    error_ = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return;
  }
  path_ = buffer.data();
  // Held before the copying starts, since a signal may come during a long read.
  removal_.Hold(path_);
  long long total = 0;
  while (got > 0) {
    total += static_cast<long long>(got);
    // Tested before the write: exactly 1 GiB passes, one byte more is refused.
    if (total > kMaxBytes) {
      error_ = "too large: more than 1 GiB from " + std::string(source);
      break;
    }
    if (!WriteAll(fd, chunk.data(), got)) {
      error_ = "cannot keep " + std::string(source) + ": " + std::strerror(errno);
      break;
    }
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    got = static_cast<std::size_t>(in.gcount());
  }
  if (in.bad() && error_.empty()) error_ = "cannot be read";
  ::close(fd);
  if (!error_.empty()) {
    ::unlink(path_.c_str());
    // Released only after the unlink, so the file is never on disk without being held.
    removal_.Release();
    path_.clear();
  }
}

StandardInputFile::~StandardInputFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace glyph::art
