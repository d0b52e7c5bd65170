#include <exception>

#include "base/native_path.h"
#include "scr/settings/profile_file.h"
#include "scr/settings/settings.h"

namespace glyph {

std::string ReadIniValue(std::string_view section, std::string_view key,
                         const std::u16string& file) {
  try {
    return ReadProfileFileValue(NativePath(file), section, key).value_or(std::string());
  } catch (const std::exception&) {
    return {};
  }
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   const std::u16string& file) {
  try {
    return WriteProfileFileValue(NativePath(file), section, key, value);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace glyph
