/*
 * Hands out unique stems: a second claim of a.bmp gives a.bmp~2, which is then taken too.
 */
#include "art/command/output_names.h"

namespace glyph::art {

std::string OutputNames::Claim(const std::string& outputName) {
  std::string stem = outputName;
  for (int n = 2; !taken_.insert(stem).second; ++n) stem = outputName + "~" + std::to_string(n);
  return stem;
}

}  // namespace glyph::art
