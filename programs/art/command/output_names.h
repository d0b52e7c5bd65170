#pragma once
#include <set>
#include <string>

namespace glyph::art {

// The names of the files --output writes, in input order. A picture's
// files are its output name (its file name, or its path below the folder
// given) with ".txt" and ".png" added: sunset.bmp gives sunset.bmp.txt,
// so pictures of different kinds never clash. When an earlier picture of
// the run has taken the name already (two folders holding the same name,
// or one picture given twice), the later one gets "~2" before the
// extension, then "~3" and so on: sunset.bmp~2.txt. Files left from an
// earlier run under the same name are replaced.
class OutputNames {
 public:
  // The stem to add ".txt" or ".png" to, unique within this run.
  std::string Claim(const std::string& outputName);

 private:
  std::set<std::string> taken_;
};

}  // namespace glyph::art
