#pragma once
#include <istream>
#include <string>
#include <string_view>

#include "art/command/removed_on_signal.h"

namespace glyph::art {

// Standard input, or another stream (a pipe), copied into a temporary file,
// so the loader can open it as any other picture; the file ends with the
// extension its content calls for and is removed with this object. At most
// kMaxBytes are taken: more is refused, so an endless stream cannot fill
// the disk. `source` names the stream in messages.
class StandardInputFile {
 public:
  static constexpr long long kMaxBytes = 1LL << 30;

  explicit StandardInputFile(std::istream& in, std::string_view source = "standard input");
  StandardInputFile(const StandardInputFile&) = delete;
  StandardInputFile& operator=(const StandardInputFile&) = delete;
  ~StandardInputFile();

  const std::string& Path() const { return path_; }  // "" when it failed
  const std::string& Error() const { return error_; }

 private:
  std::string path_, error_;
  RemovedOnSignal removal_;
};

}  // namespace glyph::art
