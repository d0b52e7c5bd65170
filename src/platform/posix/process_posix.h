#pragma once
#include <string>
#include <string_view>

#include "platform/process.h"

namespace glyph::posix {

// The process's arguments, as main() received them, and its folder, from
// /proc/self/exe.
class PosixProcessInfo final : public ProcessInfo {
 public:
  PosixProcessInfo(int argc, const char* const* argv);

  std::u16string ArgumentText() const override { return arguments_; }
  std::u16string ProgramFolder() const override { return folder_; }

  // argv[1..] joined by single blanks; empty when there are none.
  static std::u16string JoinArguments(int argc, const char* const* argv);
  // The folder of a program path: up to its last "/", which is kept only
  // when it is the root; empty for a path without a folder.
  static std::u16string FolderOf(std::string_view programPath);

 private:
  std::u16string arguments_;
  std::u16string folder_;
};

}  // namespace glyph::posix
