#pragma once
#include <string_view>

namespace glyph::art {

// The text --help prints, and a usage error after its message.
extern const std::string_view kUsage;

}  // namespace glyph::art
