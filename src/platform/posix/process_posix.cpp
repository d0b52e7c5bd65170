/*
 * Works out the argument text and program folder once, at construction, and keeps them as UTF-16.
 */
#include "platform/posix/process_posix.h"

#include <filesystem>
#include <system_error>

#include "base/utf.h"

namespace glyph::posix {
namespace {

// The program's own path; empty when the system does not tell it.
std::string ProgramPath() {
  // With an error_code, a failed read_symlink reports instead of throwing; the empty path then
  // makes FolderOf return an empty folder.
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

}  // namespace

PosixProcessInfo::PosixProcessInfo(int argc, const char* const* argv)
    : arguments_(JoinArguments(argc, argv)), folder_(FolderOf(ProgramPath())) {}

std::u16string PosixProcessInfo::JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  // Starts past the program's name and stops at argc or a null entry, whichever comes first.
  for (int i = 1; i < argc && argv && argv[i]; ++i) {
    if (i > 1) joined.push_back(' ');
    joined.append(argv[i]);
  }
  return Utf8ToUtf16(joined);
}

std::u16string PosixProcessInfo::FolderOf(std::string_view programPath) {
  const std::size_t slash = programPath.rfind('/');
  if (slash == std::string_view::npos) return {};
  // "/usr/bin/app" gives "/usr/bin"; "/app" gives "/".
  return FileNameToUtf16(programPath.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace glyph::posix
