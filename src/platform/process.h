#pragma once
#include <string>

namespace glyph {

// What the program knows of its own process.
class ProcessInfo {
 public:
  virtual ~ProcessInfo() = default;
  // The command line without the program's own name; empty when none.
  virtual std::u16string ArgumentText() const = 0;
  // The program's folder, without a trailing separator except at a drive root.
  virtual std::u16string ProgramFolder() const = 0;
};

}  // namespace glyph
