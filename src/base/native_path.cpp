#include "base/native_path.h"

#include <string>
#include <type_traits>

#include "base/utf.h"

namespace glyph {

std::filesystem::path NativePath(std::u16string_view path) {
  using Native = std::filesystem::path::value_type;
  if constexpr (sizeof(Native) == sizeof(char16_t)) {
    // UTF-16 paths: the code units pass unchanged, unpaired surrogates too.
    return std::filesystem::path(std::basic_string<Native>(path.begin(), path.end()));
  } else {
    std::u16string text(path);
    if constexpr (std::filesystem::path::preferred_separator == '/') {
      for (char16_t& c : text) {
        if (c == u'\\') c = u'/';
      }
    }
    // Bytes that are not UTF-8 came as escapes and go back as they were.
    return std::filesystem::path(Utf16ToFileName(text));
  }
}

}  // namespace glyph
