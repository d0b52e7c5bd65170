#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace glyph::testing {

// A test name made of a case's description ("cut short" -> "CutShort"),
// which names may only hold letters, digits and underscores.
inline std::string CaseName(std::string_view what) {
  std::string name;
  bool upper = true;
  for (char c : what) {
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

}  // namespace glyph::testing
