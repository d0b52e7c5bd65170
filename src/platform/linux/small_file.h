#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace glyph::linux_host {

// The bytes of a regular file of at most `limit` bytes. Nothing for a file
// that is missing, unreadable, larger, or not a regular file: a FIFO or a
// device put where a settings or cache file belongs must neither block the
// program nor feed it without end.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t limit);

}  // namespace glyph::linux_host
