/*
 * Gives the Windows tests their paths, whole-file reads and writes, and a temporary folder that
 * deletes itself. Strings stay UTF-16 and reach the system's wide calls through Wide. A test names
 * a file with the / of its ScratchFolder, fills it with WriteBytes, and the destructor clears the
 * tree.
 */
#pragma once
// Helpers of the Windows host tests: test data paths, a scratch folder.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/utf.h"

namespace glyph::win32::test {

// The pointer lives no longer than s. A temporary string is fine inside one call, but the result
// must not be kept after it.
inline const wchar_t* Wide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

// A file of tests/data as a Windows path. The data folder is a Unix path
// when the tests run under Wine, which shows the Unix root as drive Z:.
inline std::u16string WindowsPathOf(std::string path) {
  // The root is tested before the loop turns the slashes: /data/a.jpg becomes Z:\data\a.jpg.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return Utf8ToUtf16(path);
}

inline std::u16string DataPath(const std::string& relative) {
  return WindowsPathOf(std::string(GLYPH_TEST_DATA_DIR) + "/" + relative);
}

// An empty result can mean a missing file, a failed read or an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::u16string& path) {
  std::vector<std::uint8_t> bytes;
  HANDLE f = CreateFileW(Wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                         nullptr);
  if (f == INVALID_HANDLE_VALUE) return bytes;
  LARGE_INTEGER size{};
  GetFileSizeEx(f, &size);
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  if (!bytes.empty() && !ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) {
    bytes.clear();
  }
  bytes.resize(got);
  CloseHandle(f);
  return bytes;
}

inline bool WriteBytes(const std::u16string& path, const std::vector<std::uint8_t>& bytes) {
  HANDLE f = CreateFileW(Wide(path), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // An empty file needs no write; written stays 0, which equals the size.
  const BOOL ok = bytes.empty() || WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()),
                                              &written, nullptr);
  CloseHandle(f);
  return ok && written == bytes.size();
}

// A fresh folder under the temporary folder, removed with what it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    // The path comes back with a closing backslash, so the name is appended directly.
    GetTempPathW(MAX_PATH, temp);
    for (unsigned n = GetTickCount();; ++n) {
      path_ = reinterpret_cast<const char16_t*>(temp);
      const std::string name = "glyph-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(n);
      path_ += Utf8ToUtf16(name);
      if (CreateDirectoryW(Wide(path_), nullptr)) break;
      // Only a taken name is worth another try; a different error would come back for the next n
      // as well.
      if (GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
  }
  ~ScratchFolder() { RemoveTree(path_); }
  // Two owners of one path would both delete its tree.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::u16string& Path() const { return path_; }
  std::u16string operator/(const std::u16string& name) const { return path_ + u"\\" + name; }

 private:
  static void RemoveTree(const std::u16string& folder) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(Wide(folder + u"\\*"), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::u16string name = reinterpret_cast<const char16_t*>(entry.cFileName);
        // In a do loop, continue still runs FindNextFileW. Following these two entries would lead
        // back into this folder or out of it.
        if (name == u"." || name == u"..") continue;
        const std::u16string full = folder + u"\\" + name;
        // DeleteFileW refuses a read-only file. The entry keeps the attributes it was listed with,
        // so the folder test below still works.
        SetFileAttributesW(Wide(full), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
          RemoveTree(full);
        } else {
          DeleteFileW(Wide(full));
        }
      } while (FindNextFileW(find, &entry));
      // Closed first, since an open search can keep the folder from being removed.
      FindClose(find);
    }
    RemoveDirectoryW(Wide(folder));
  }

  std::u16string path_;
};

}  // namespace glyph::win32::test
