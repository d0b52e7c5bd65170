// Files byte for byte, folders, code page 932 text and settings files.
#include <vector>

#include "driver/internal.h"

namespace glyph::e2e {

using detail::Wide;

// Sharing both read and write lets this open a file that another process still holds open,
// provided that process shares it too.
std::optional<std::string> ReadFileBytes(const std::u16string& path) {
  HANDLE file = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD got = 0;
  bool ok = true;
  // A successful read of zero bytes marks the end of the file; a failed read also ends the loop
  // but leaves ok false, so a partial result is dropped and not returned as the whole file.
  while ((ok = ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0) {
    bytes.append(buffer, got);
  }
  CloseHandle(file);
  if (!ok) return std::nullopt;
  return bytes;
}

// CREATE_ALWAYS empties an existing file at once, so a write that fails later does not bring the
// old content back. Share mode 0 keeps others from opening the file until it is closed.
bool WriteFileBytes(const std::u16string& path, std::string_view bytes) {
  HANDLE file = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // Empty input skips the write and leaves a file of zero length, which counts as success.
  bool ok = bytes.empty() ||
            (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
             written == bytes.size());
  // CloseHandle stands first so that the handle is closed even when the write failed.
  return CloseHandle(file) && ok;
}

bool FileExists(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(Wide(path));
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled out
  // on its own.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::u16string& path) {
  DWORD attributes = GetFileAttributesW(Wide(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::u16string& path) {
  if (FolderExists(path)) return true;
  // Parents first: every separator after the drive ends one level.
  for (size_t at = path.find(u'\\', 3); at != std::u16string::npos; at = path.find(u'\\', at + 1)) {
    // The search starts at index 3 to skip "C:\". For C:\a\b\c the loop makes C:\a and C:\a\b, and
    // the call after it makes the last level.
    std::u16string parent = path.substr(0, at);
    if (!FolderExists(parent)) CreateDirectoryW(Wide(parent), nullptr);
  }
  // The second check accepts a folder that already exists by now, as with a trailing backslash,
  // where the loop has made it.
  return CreateDirectoryW(Wide(path), nullptr) || FolderExists(path);
}

bool RemoveFile(const std::u16string& path) {
  // DeleteFileW refuses read-only files, so the attributes are reset first.
  SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
  // A file that was already missing counts as removed.
  return DeleteFileW(Wide(path)) || !FileExists(path);
}

// Results of the inner removals are not collected: whatever stays behind makes RemoveDirectoryW
// fail, and the final FolderExists check reports that.
bool RemoveTree(const std::u16string& path) {
  WIN32_FIND_DATAW found;
  std::u16string pattern = path + u"\\*";
  HANDLE search = FindFirstFileW(Wide(pattern), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      std::u16string name = detail::FromWide(found.cFileName);
      // Following these two entries would recurse into the same folder or climb to its parent.
      if (name == u"." || name == u"..") continue;
      std::u16string full = path + u"\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(full);
      } else {
        RemoveFile(full);
      }
    } while (FindNextFileW(search, &found));
    // An open search handle keeps the folder in use, so it is closed before the folder is removed.
    FindClose(search);
  }
  SetFileAttributesW(Wide(path), FILE_ATTRIBUTE_NORMAL);
  RemoveDirectoryW(Wide(path));
  return !FolderExists(path);
}

bool CopyFileTo(const std::u16string& from, const std::u16string& to) {
  return CopyFileW(Wide(from), Wide(to), FALSE);
}

std::string ToCp932(std::u16string_view text) {
  // The conversion call treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return {};
  std::wstring wide = detail::WideCopy(text);
  // The first call only measures. Passing the length explicitly keeps a terminator out of the
  // count: one kanji and one ASCII letter give 3 bytes.
  int length = WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(932, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

std::u16string FromCp932(std::string_view bytes) {
  if (bytes.empty()) return {};
  // Measured in UTF-16 units, which can be fewer than the bytes, since a double-byte character
  // becomes one unit.
  int length =
      MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), length);
  return detail::FromWide(wide);
}

std::string ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  std::wstring wide = detail::WideCopy(text);
  int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                   0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), length,
                      nullptr, nullptr);
  return bytes;
}

std::u16string FromUtf8(std::string_view text) {
  if (text.empty()) return {};
  int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return detail::FromWide(wide);
}

// Entries are written in the given order with no escaping or merging, so duplicate keys stay
// duplicated. One entry a, b gives "[Section]\r\na=b\r\n" with the default section.
std::string IniBytes(const std::vector<IniEntry>& entries, std::u16string_view section) {
  std::string bytes;
  bytes.append("[").append(ToCp932(section)).append("]\r\n");
  for (const IniEntry& entry : entries) {
    bytes.append(ToCp932(entry.key)).append("=").append(ToCp932(entry.value)).append("\r\n");
  }
  return bytes;
}

std::string IniBytes(std::initializer_list<IniEntry> entries, std::u16string_view section) {
  // The explicit vector selects the other overload; passing entries on unchanged would make this
  // function call itself.
  return IniBytes(std::vector<IniEntry>(entries), section);
}

namespace {

std::u16string ScratchRoot() {
  std::u16string root = RigEnvironment().runDir;
  // The system's temporary folder serves only when the rig's environment names no run folder.
  if (!root.empty()) return root;
  wchar_t temp[MAX_PATH];
  DWORD length = GetTempPathW(MAX_PATH, temp);
  // GetTempPathW ends its path with a backslash, which is stripped because NewFolder adds its own
  // separator.
  std::u16string path = detail::FromWide(std::wstring_view(temp, length));
  while (!path.empty() && path.back() == u'\\') path.pop_back();
  return path;
}

// A new folder under the root: name, name-2, name-3, ... whichever is free.
// CreateDirectoryW fails on an existing folder, so two copies never share one.
std::u16string NewFolder(const std::u16string& root, std::string_view name) {
  MakeFolder(root);
  std::u16string base = root;
  base.append(u"\\").append(FromUtf8(name));
  for (int n = 1; n < 10000; ++n) {
    std::u16string candidate = base;
    // The first attempt uses the plain name, so the first suffix is "-2".
    if (n > 1) candidate.append(u"-").append(FromUtf8(std::to_string(n)));
    if (CreateDirectoryW(Wide(candidate), nullptr)) return candidate;
  }
  return base;
}

}  // namespace

// The folder must exist before the body runs, because ProgramPath builds the copy's target from
// folder_.
ProgramCopy::ProgramCopy(std::string_view name) : folder_(NewFolder(ScratchRoot(), name)) {
  CopyFileTo(RigEnvironment().program, ProgramPath());
}

std::u16string ProgramCopy::ProgramPath() const { return folder_ + u"\\Glyphorama.scr"; }
std::u16string ProgramCopy::SettingsPath() const { return folder_ + u"\\Glyphorama.ini"; }

// The name may hold several levels, such as a\b, since MakeFolder creates the parents too.
std::u16string ProgramCopy::Subfolder(std::u16string_view name) const {
  std::u16string path = folder_ + u"\\" + std::u16string(name);
  MakeFolder(path);
  return path;
}

// Takes raw bytes, so a test can store content that IniBytes would not produce.
bool ProgramCopy::WriteSettingsBytes(std::string_view bytes) const {
  return WriteFileBytes(SettingsPath(), bytes);
}

bool ProgramCopy::WriteSettings(std::initializer_list<IniEntry> entries) const {
  return WriteSettingsBytes(IniBytes(entries));
}

// Gives nullopt while no settings file exists, which differs from an empty file.
std::optional<std::string> ProgramCopy::ReadSettingsBytes() const {
  return ReadFileBytes(SettingsPath());
}

Process ProgramCopy::Start(std::u16string_view arguments) const {
  return Process::Start(ProgramPath(), arguments, folder_);
}

}  // namespace glyph::e2e
