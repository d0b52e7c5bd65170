#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/process.h"

namespace glyph::win32 {

// The process's command line (GetCommandLineW) and folder (GetModuleFileNameW).
class Win32ProcessInfo final : public ProcessInfo {
 public:
  std::u16string ArgumentText() const override;
  std::u16string ProgramFolder() const override;

  // The arguments of a whole command line: the program name (quoted or not)
  // and the blanks after it removed.
  static std::u16string ArgumentsOf(std::u16string_view commandLine);
  // The folder of a module path: up to its last separator, which is kept
  // only at a drive root ("C:\").
  static std::u16string FolderOf(std::u16string_view modulePath);
};

}  // namespace glyph::win32
