#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glyph::linux_host {

// Puts `bytes` at `path` whole or not at all: written to a new file in the
// same folder, then renamed over `path`, so that a reader in another
// process sees the old content or the new, never part of either. Makes the
// file's folder, and the folder above it, when they are missing (mode
// 0700, as the XDG rules ask of a cache home). False when any step fails;
// nothing of a failed write is left behind.
bool ReplaceCacheFile(const std::string& path, std::string_view bytes);

}  // namespace glyph::linux_host
