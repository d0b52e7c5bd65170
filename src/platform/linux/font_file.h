#pragma once
#include <string>

namespace glyph::linux_host {

// A font file found by fontconfig: where it is and which face inside it.
struct FontFile {
  std::string path;
  int index = 0;
  std::string family;  // the family fontconfig names it by

  friend bool operator==(const FontFile&, const FontFile&) = default;
};

}  // namespace glyph::linux_host
