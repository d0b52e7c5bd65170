#include <string>

#include "base/utf.h"
#include "scr/settings/settings.h"

namespace glyph {
namespace {

// A folder the code page cannot hold is stored as this mark and UTF-8. The
// mark is the UTF-8 byte order mark: a path in a code page never starts
// with it (a path starts with a drive letter or a separator), so a value
// without it is read through the code page, as every such value was.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool StartsWithMark(std::string_view value) { return value.substr(0, kUtf8Mark.size()) == kUtf8Mark; }

}  // namespace

std::string EncodeFolderValue(const AnsiCodePage& codePage, std::u16string_view folder) {
  bool lossless = true;
  std::string bytes = codePage.Encode(folder, &lossless);
  // The round trip also catches a many-to-one mapping the flag misses.
  if (lossless && !StartsWithMark(bytes) && codePage.Decode(bytes) == folder) return bytes;
  return std::string(kUtf8Mark) + Utf16ToUtf8(folder);
}

std::u16string DecodeFolderValue(const AnsiCodePage& codePage, std::string_view value) {
  if (StartsWithMark(value)) return Utf8ToUtf16(value.substr(kUtf8Mark.size()));
  return codePage.Decode(value);
}

}  // namespace glyph
