#pragma once
#include <string>

namespace glyph::linux_host {

// Gives `why` as the reason, where the caller asked for one, and false:
// how a decoder or a check gives up.
inline bool Fail(std::string* reason, const char* why) {
  if (reason) *reason = why;
  return false;
}

}  // namespace glyph::linux_host
