/*
 * Condenses what stat reports about a path into a comparable stamp, whose times are single
 * nanosecond counts: 2 s and 5 ns become 2,000,000,005.
 */
#include "platform/linux/file_stamp.h"

#include <sys/stat.h>

namespace glyph::linux_host {
namespace {

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return {};
  return {true, static_cast<std::int64_t>(status.st_size), Nanoseconds(status.st_mtim),
          Nanoseconds(status.st_ctim)};
}

}  // namespace glyph::linux_host
