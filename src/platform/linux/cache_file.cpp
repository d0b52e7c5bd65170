/*
 * Replaces a file by writing a temporary one beside it and renaming that over the path, so a
 * reader finds the old or the new content, not a part.
 */
#include "platform/linux/cache_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace glyph::linux_host {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, for callers that must know whether the close succeeded.
  bool Close() {
    // Cleared before closing, so the destructor cannot close the same number again.
    const int fd = fd_;
    fd_ = -1;
    return close(fd) == 0;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool MakeFolder(const std::string& folder) {
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view bytes) {
  // A write may take only part of the bytes, so the rest is offered again.
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool ReplaceCacheFile(const std::string& path, std::string_view bytes) {
  const std::string folder = FolderOf(path);
  // Parent first: for a/b/c this makes a, then a/b; folders further up must exist.
  if (!MakeFolder(FolderOf(folder)) || !MakeFolder(folder)) return false;
  std::string temporary = path + ".XXXXXX";
  // Fills in the X's of the name in place.
  FileDescriptor file(mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) return false;
  const bool written = WriteAll(file.get(), bytes);
  // Close stands first so that it runs even after a failed write; its own failure also keeps the
  // old file.
  if (file.Close() && written && rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace glyph::linux_host
