#include "art/command/output_guard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace glyph::art {
namespace {

bool StartsAsPng(const std::string& path) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;  // not readable: writing it fails on its own, with the reason
  unsigned char head[8] = {};
  const ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  return got == sizeof head && std::memcmp(head, kSignature, sizeof head) == 0;
}

}  // namespace

OutputGuard::OutputGuard(const std::vector<PictureInput>& inputs) {
  for (const PictureInput& input : inputs) {
    struct stat info;
    if (!input.error.empty() || input.path == "-" || ::stat(input.path.c_str(), &info) != 0) {
      continue;
    }
    inputs_.insert({info.st_dev, info.st_ino});
  }
}

std::string OutputGuard::WhyNotReplaced(const std::string& path, bool png) const {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return {};
  if (inputs_.contains({info.st_dev, info.st_ino})) {
    return "is one of the pictures to convert; it is not replaced";
  }
  // A device or a pipe is no PNG either: the rename would replace it.
  if (png && (!S_ISREG(info.st_mode) || !StartsAsPng(path))) {
    return "exists and is not a PNG; it is not replaced";
  }
  return {};
}

}  // namespace glyph::art
