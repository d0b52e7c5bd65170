#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"

namespace glyph::win32 {

// Directory listings and attributes through FindFirstFileExW and
// GetFileAttributesW. The listing applies the DOS attribute filter: ordinary
// files (read-only and archive ones included) always, folders and the dot
// entries only when the mask has the directory bit, hidden and system
// entries never.
class Win32FileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileListing> List(const std::u16string& pattern, std::uint32_t mask) override;
  // FILE_ATTRIBUTE_NORMAL (a file with no attribute) is reported as 0.
  std::optional<std::uint32_t> Attributes(const std::u16string& path) override;
  std::u16string LastErrorText() override;

  // Whether an entry of these attributes is yielded under the mask.
  static bool Yields(DWORD attributes, std::uint32_t mask);

 private:
  DWORD lastError_ = ERROR_SUCCESS;
  friend class Win32FileListing;
};

}  // namespace glyph::win32
