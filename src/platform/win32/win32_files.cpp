/*
 * Lists folders, reads attributes and words errors through the Win32 file calls. List starts a
 * search and hands its handle and first entry to a listing object, which fetches one entry ahead
 * and filters by attributes as names are asked for. Failures from the searches and attribute
 * queries are kept in the file system's lastError_, which LastErrorText later turns into text, so
 * a listing must not outlive the file system that made it.
 */
#include "platform/win32/win32_files.h"

#include <string_view>

namespace glyph::win32 {
namespace {

const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

// One FindFirstFileExW search; the entry found last waits in next_ until
// Next() hands it out.
class Win32FileListing final : public FileListing {
 public:
  Win32FileListing(Win32FileSystem& owner, HANDLE find, const WIN32_FIND_DATAW& first,
                   std::uint32_t mask)
      : owner_(owner), find_(find), next_(first), mask_(mask) {}
  // An empty listing: atEnd_ starts true, so the invalid handle is never searched or closed.
  Win32FileListing(Win32FileSystem& owner, std::uint32_t mask)
      : owner_(owner), find_(INVALID_HANDLE_VALUE), mask_(mask), atEnd_(true) {}
  ~Win32FileListing() override {
    if (find_ != INVALID_HANDLE_VALUE) FindClose(find_);
  }
  Win32FileListing(const Win32FileListing&) = delete;
  Win32FileListing& operator=(const Win32FileListing&) = delete;

  // An empty name means the end. *failed reports the step beyond the returned entry, so it can be
  // true together with a name, and a further call then gives an empty name with *failed false.
  std::u16string Next(bool* failed) override {
    if (failed) *failed = false;
    while (!atEnd_) {
      // Copied first, because Advance overwrites next_.
      const WIN32_FIND_DATAW entry = next_;
      Advance(failed);
      if (Win32FileSystem::Yields(entry.dwFileAttributes, mask_)) {
        return std::u16string(reinterpret_cast<const char16_t*>(entry.cFileName));
      }
    }
    return {};
  }

 private:
  void Advance(bool* failed) {
    if (FindNextFileW(find_, &next_)) return;
    atEnd_ = true;
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
      owner_.lastError_ = error;
      if (failed) *failed = true;
    }
  }

  Win32FileSystem& owner_;
  HANDLE find_;
  WIN32_FIND_DATAW next_{};
  std::uint32_t mask_;
  bool atEnd_ = false;
};

// The system's attribute bits are the values the listing rule is written in.
static_assert(FILE_ATTRIBUTE_HIDDEN == kAttrHidden && FILE_ATTRIBUTE_SYSTEM == kAttrSystem &&
              FILE_ATTRIBUTE_DIRECTORY == kAttrDirectory);

bool Win32FileSystem::Yields(DWORD attributes, std::uint32_t mask) {
  return ListingYields(attributes, mask);
}

std::unique_ptr<FileListing> Win32FileSystem::List(const std::u16string& pattern,
                                                   std::uint32_t mask) {
  WIN32_FIND_DATAW first{};
  HANDLE find = FindFirstFileExW(Wide(pattern), FindExInfoBasic, &first, FindExSearchNameMatch,
                                 nullptr, 0);
  if (find != INVALID_HANDLE_VALUE) {
    return std::make_unique<Win32FileListing>(*this, find, first, mask);
  }
  const DWORD error = GetLastError();
  // Recorded before the cases are told apart, so an empty listing leaves its code here too.
  lastError_ = error;
  // A folder that exists but holds no match is an empty listing, not a failure.
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) {
    return std::make_unique<Win32FileListing>(*this, mask);
  }
  return nullptr;
}

std::optional<std::uint32_t> Win32FileSystem::Attributes(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(Wide(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    lastError_ = GetLastError();
    return std::nullopt;
  }
  // The system reports a file without attributes as NORMAL; as a value that
  // is none of the attribute bits, which is 0.
  if (attributes == FILE_ATTRIBUTE_NORMAL) return 0u;
  return attributes;
}

std::u16string Win32FileSystem::LastErrorText() {
  // lastError_ is not reset by later successes; GetLastError counts only while nothing has been
  // recorded.
  const DWORD error = lastError_ != ERROR_SUCCESS ? lastError_ : GetLastError();
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the system stores its own buffer's address in the pointer, to be freed
  // with LocalFree. IGNORE_INSERTS is needed because no arguments are given for placeholders such
  // as %1.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::u16string text;
  if (length > 0 && buffer) {
    text.assign(reinterpret_cast<const char16_t*>(buffer), length);
  }
  if (buffer) LocalFree(buffer);
  // System messages end in a line break, which would spoil a one-line display.
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n' || text.back() == u' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    const std::string number = std::to_string(error);
    text = u"Error " + std::u16string(number.begin(), number.end());
  }
  return text;
}

}  // namespace glyph::win32
