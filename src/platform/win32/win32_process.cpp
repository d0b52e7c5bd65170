/*
 * Reads the process's own command line and module path from Windows and cuts them up with two
 * static functions that work on plain text. Both queries turn a failed system call into an empty
 * string.
 */
#include "platform/win32/win32_process.h"

#include <vector>

namespace glyph::win32 {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::u16string Win32ProcessInfo::ArgumentsOf(std::u16string_view commandLine) {
  std::size_t i = 0;
  // The program name runs to the closing quote when it starts with one (no
  // escapes inside), otherwise to the first blank.
  if (!commandLine.empty() && commandLine[0] == u'"') {
    const std::size_t close = commandLine.find(u'"', 1);
    // An unclosed quote makes the whole line the program name, so no arguments are left.
    i = close == std::u16string_view::npos ? commandLine.size() : close + 1;
  } else {
    while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
  }
  while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
  return std::u16string(commandLine.substr(i));
}

std::u16string Win32ProcessInfo::FolderOf(std::u16string_view modulePath) {
  const std::size_t last = modulePath.find_last_of(u"\\/");
  if (last == std::u16string_view::npos) return {};
  // "C:\x.exe" gives "C:\", because "C:" alone would mean the drive's current folder.
  const bool atDriveRoot = last > 0 && modulePath[last - 1] == u':';
  return std::u16string(modulePath.substr(0, atDriveRoot ? last + 1 : last));
}

std::u16string Win32ProcessInfo::ArgumentText() const {
  const wchar_t* line = GetCommandLineW();
  if (!line) return {};
  return ArgumentsOf(reinterpret_cast<const char16_t*>(line));
}

std::u16string Win32ProcessInfo::ProgramFolder() const {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    // A truncated path fills the buffer and returns its full size, so only a smaller count proves
    // the path complete.
    if (n < buffer.size()) {
      return FolderOf(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), n));
    }
    // Doubling from 260 ends at 33280, beyond the longest path Windows allows.
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace glyph::win32
