/*
 * Lists directories and reads file attributes through POSIX calls. List splits the pattern, opens
 * its folder and returns a listing that reads one entry at a time, testing each against wildcard,
 * stat and mask. List, Attributes and Next record failures in the file system's lastError_, which
 * LastErrorText puts into words. A listing keeps a reference to its file system, so it must not
 * outlive it.
 */
#include "platform/posix/file_system_posix.h"

#include <dirent.h>

#include <cerrno>
#include <system_error>

#include "platform/posix/posix_path.h"
#include "platform/posix/wildcard_match.h"
#include "base/utf.h"

namespace glyph::posix {
namespace {

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

}  // namespace

// One open directory, read entry by entry; the entries that match the
// wildcard and the mask are handed out.
class PosixFileListing final : public FileListing {
 public:
  // Takes over dir, which is closed at the end of the listing or on destruction, whichever comes
  // first.
  PosixFileListing(PosixFileSystem& owner, DIR* dir, std::string folder, std::u16string wildcard,
                   std::uint32_t mask)
      : owner_(owner), dir_(dir), folder_(std::move(folder)), wildcard_(std::move(wildcard)),
        mask_(mask) {}
  ~PosixFileListing() override { Close(); }
  PosixFileListing(const PosixFileListing&) = delete;
  PosixFileListing& operator=(const PosixFileListing&) = delete;

  // An empty name means the end or an error, and only *failed tells them apart. Both close the
  // directory, so later calls return empty with *failed false.
  std::u16string Next(bool* failed) override {
    if (failed) *failed = false;
    while (dir_) {
      // readdir returns null both at the end and on error; only errno differs, and the stat in
      // Qualifying may have left it set.
      errno = 0;
      const dirent* entry = readdir(dir_);
      if (!entry) {
        if (errno != 0) {
          // Saved before Close, since closedir may change errno.
          owner_.lastError_ = errno;
          if (failed) *failed = true;
        }
        Close();
        break;
      }
      if (std::optional<std::u16string> name = Qualifying(entry->d_name)) return *name;
    }
    return {};
  }

 private:
  std::optional<std::u16string> Qualifying(std::string_view name) const {
    // Any name comes back as the bytes it was (PosixPathOf).
    std::u16string text = FileNameToUtf16(name);
    if (!WildcardMatches(wildcard_, text)) return std::nullopt;
    struct stat status {};
    const std::string path = folder_ + "/" + std::string(name);
    // stat follows links, so a link to nowhere, or an entry removed since it was read, is skipped
    // without ending the listing.
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    if (!ListingYields(PosixFileSystem::AttributesOf(status, name), mask_)) return std::nullopt;
    return text;
  }

  void Close() {
    if (dir_) closedir(dir_);
    // Keeps the destructor from closing it again.
    dir_ = nullptr;
  }

  PosixFileSystem& owner_;
  DIR* dir_;
  std::string folder_;
  std::u16string wildcard_;
  std::uint32_t mask_;
};

// The bits add up: a hidden folder its owner cannot write to gives 16 + 2 + 1 = 19.
std::uint32_t PosixFileSystem::AttributesOf(const struct stat& status, std::string_view name) {
  std::uint32_t value = 0;
  if (S_ISDIR(status.st_mode)) {
    value |= kAttrDirectory;
  } else if (!S_ISREG(status.st_mode)) {
    value |= kAttrSystem;
  }
  if ((status.st_mode & S_IWUSR) == 0) value |= kAttrReadOnly;
  if (!name.empty() && name.front() == '.' && !IsDotEntry(name)) value |= kAttrHidden;
  return value;
}

std::unique_ptr<FileListing> PosixFileSystem::List(const std::u16string& pattern,
                                                   std::uint32_t mask) {
  SplitPattern split = SplitAtLastSeparator(PosixPathOf(pattern));
  DIR* dir = opendir(split.folder.c_str());
  if (!dir) {
    lastError_ = errno;
    return nullptr;
  }
  return std::make_unique<PosixFileListing>(*this, dir, std::move(split.folder),
                                            FileNameToUtf16(split.wildcard), mask);
}

std::optional<std::uint32_t> PosixFileSystem::Attributes(const std::u16string& path) {
  const std::string posixPath = PosixPathOf(path);
  struct stat status {};
  if (stat(posixPath.c_str(), &status) != 0) {
    lastError_ = errno;
    return std::nullopt;
  }
  return AttributesOf(status, LastComponent(posixPath));
}

std::u16string PosixFileSystem::LastErrorText() {
  // Success does not clear lastError_, so this is the last failure recorded; errno serves only
  // when there was none.
  const int error = lastError_ != 0 ? lastError_ : errno;
  return Utf8ToUtf16(std::generic_category().message(error));
}

}  // namespace glyph::posix
