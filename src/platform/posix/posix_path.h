#pragma once
#include <string>
#include <string_view>

namespace glyph::posix {

// The POSIX form of a program path: every "\" becomes "/", a run of
// separators becomes one (so a doubled separator after a drive-root style
// folder lists the same folder), and the text is UTF-8 with the bytes
// FileNameToUtf16 escaped given back as they were.
std::string PosixPathOf(std::u16string_view path);

// A POSIX pattern split at its last separator: the folder to open ("." when
// the pattern has no separator, "/" for one at the start) and the wildcard
// of the last component.
struct SplitPattern {
  std::string folder;
  std::string wildcard;
};
SplitPattern SplitAtLastSeparator(const std::string& pattern);

// The last component of a POSIX path, trailing separators ignored.
std::string_view LastComponent(std::string_view path);

}  // namespace glyph::posix
