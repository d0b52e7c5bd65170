#pragma once
#include <cstdint>
#include <string>

namespace glyph::linux_host {

// What a path looked like when it was stamped: whether it was there, its
// size in bytes and its modification and status-change times in
// nanoseconds since the epoch. A file or folder whose content changes gets
// a new stamp; the status-change time also tells a file put back with its
// old modification time (cp -p, tar) from the one it replaced.
struct FileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of `path` now, following symbolic links; a path that cannot
// be examined (missing, or a folder on the way not searchable) is stamped
// as absent.
FileStamp StampOf(const std::string& path);

}  // namespace glyph::linux_host
