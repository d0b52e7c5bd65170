#pragma once
// Contract subjects for the native (POSIX) implementations: a service built
// with no arguments, working on the native file system.
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/utf.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "support/temp_folder.h"

namespace glyph::testing {

inline std::u16string ProgramPathOf(const std::filesystem::path& path) {
  return Utf8ToUtf16(path.string());
}

// For PictureLoaderContract.
template <typename Implementation>
class NativePictures {
 public:
  static constexpr bool kReadsWrittenFiles = true;
  PictureLoader& Loader() { return loader_; }
  std::u16string DataPicture(const std::string& relative, int, int) {
    return ProgramPathOf(std::filesystem::path(GLYPH_TEST_DATA_DIR) / relative);
  }
  std::u16string WrittenFile(const std::string& name, const std::string& bytes) {
    return ProgramPathOf(folder_.Write(name, bytes));
  }
  std::u16string MissingFile() { return ProgramPathOf(folder_.path() / "missing" / "a.jpg"); }

 private:
  TempFolder folder_;
  Implementation loader_;
};

// For FileSystemContract, in a fresh temporary folder; hidden files are
// those whose names start with ".".
template <typename Implementation>
class NativeFileSystem {
 public:
  FileSystem& Files() { return files_; }
  std::u16string Folder() const { return ProgramPathOf(folder_.path()); }
  std::u16string Separator() const { return u"\\"; }
  void AddFile(const std::u16string& name) { folder_.File(Utf16ToUtf8(name)); }
  void AddReadOnlyFile(const std::u16string& name) { folder_.File(Utf16ToUtf8(name), 0444); }
  void AddFolder(const std::u16string& name) { folder_.Folder(Utf16ToUtf8(name)); }
  std::u16string AddHiddenFile(const std::u16string& stem) {
    folder_.File("." + Utf16ToUtf8(stem));
    return u"." + stem;
  }

 private:
  TempFolder folder_;
  Implementation files_;
};

}  // namespace glyph::testing
