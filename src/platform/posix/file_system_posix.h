#pragma once
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace glyph::posix {

// Directory listings and attributes on a POSIX file system, with the
// attribute values the catalogue compares:
// - directory 16; an ordinary file 0;
// - read-only 1 when the owner has no write permission (the permission bits
//   are read, so this holds for root as well);
// - hidden 2 when the name starts with "." (the "." and ".." entries
//   themselves are not hidden);
// - system 4 for anything that is neither a file nor a directory (devices,
//   pipes, sockets), which a listing never yields; there is no archive bit.
// Symbolic links count as what they point to. Patterns use "\" or "/"; the
// wildcard of the last component matches as WildcardMatches says. A listing
// skips entries whose name is not valid UTF-8 (no program path can name
// them) and links that point nowhere, rather than end on them.
class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileListing> List(const std::u16string& pattern, std::uint32_t mask) override;
  std::optional<std::uint32_t> Attributes(const std::u16string& path) override;
  std::u16string LastErrorText() override;

  // The attribute value of a file of this status and (last component) name.
  static std::uint32_t AttributesOf(const struct stat& status, std::string_view name);

 private:
  friend class PosixFileListing;
  int lastError_ = 0;
};

}  // namespace glyph::posix
