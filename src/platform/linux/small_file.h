#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace glyph::x11 {

// Settings files are a few kilobytes; anything larger is not one.
inline constexpr std::size_t kSmallTextFileLimit = 1 << 20;

// The bytes of a regular file of at most `limit` bytes. Nothing for a file
// that is missing, unreadable, larger, or not a regular file: a FIFO or a
// device put where a settings file belongs must neither block the program
// nor feed it without end.
std::optional<std::string> ReadSmallTextFile(const std::string& path,
                                             std::size_t limit = kSmallTextFileLimit);

}  // namespace glyph::x11
