#include <exception>

#include "base/native_path.h"
#include "base/utf.h"
#include "scr/settings/profile_file.h"
#include "scr/settings/settings.h"

namespace glyph {
namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The program's names and values are code page bytes, a folder the code
// page cannot hold in its marked UTF-8 form; a value that comes out of a
// Unicode file takes the same forms, so its readers need not know where it
// came from.
class CodePageConverter final : public ProfileTextConverter {
 public:
  explicit CodePageConverter(const AnsiCodePage& codePage) : codePage_(codePage) {}

  std::string ToUtf8(std::string_view bytes) const override {
    if (IsAscii(bytes)) return std::string(bytes);
    return Utf16ToUtf8(DecodeFolderValue(codePage_, bytes));
  }
  std::string FromUtf8(std::string_view text) const override {
    if (IsAscii(text)) return std::string(text);
    return EncodeFolderValue(codePage_, Utf8ToUtf16(text));
  }

 private:
  const AnsiCodePage& codePage_;
};

}  // namespace

std::string ReadIniValue(std::string_view section, std::string_view key,
                         const std::u16string& file, const AnsiCodePage& codePage) {
  try {
    const CodePageConverter converter(codePage);
    return ReadProfileFileValue(NativePath(file), section, key, converter)
        .value_or(std::string());
  } catch (const std::exception&) {
    return {};
  }
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   const std::u16string& file, const AnsiCodePage& codePage) {
  try {
    const CodePageConverter converter(codePage);
    return WriteProfileFileValue(NativePath(file), section, key, value, converter);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace glyph
