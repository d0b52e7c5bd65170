#pragma once
#include <string>
#include <utility>
#include <set>
#include <vector>

#include "art/command/picture_inputs.h"

namespace glyph::art {

// Keeps the command from destroying what the user has: an output may not
// be one of the pictures being converted (a PNG named after a picture by
// mistake), and a PNG may not replace an existing file that is not a PNG.
class OutputGuard {
 public:
  // Remembers the files the inputs are (by device and inode, so another
  // name for the same file is seen too); entries that failed already and
  // standard input are left out.
  explicit OutputGuard(const std::vector<PictureInput>& inputs);

  // Why writing `path` would destroy something, or "" when it is safe:
  // a missing file, a folder (the write itself fails then, and says so),
  // or a file replaced as the command documents. With png, anything else
  // there must be a regular file that starts as a PNG does.
  std::string WhyNotReplaced(const std::string& path, bool png) const;

 private:
  std::set<std::pair<unsigned long long, unsigned long long>> inputs_;
};

}  // namespace glyph::art
