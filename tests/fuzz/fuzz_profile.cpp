// Feeds arbitrary bytes to the profile reader and writer as a file's text.
// Reading must give a defined result; a write must read back, change no
// other key, and give the same file when repeated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "scr/settings/profile_file.h"
#include "scr/settings/profile_syntax.h"
#include "scr/settings/settings.h"

namespace {

using glyph::ReadProfileValue;
using glyph::RewriteProfile;

struct Query {
  std::string_view section;
  std::string_view key;
};

// The real keys, names that differ only in ASCII case, and code page 932
// names with trail bytes that look like letters or "]".
constexpr Query kQueries[] = {
    {glyph::kSectionName, glyph::kKeyFadeCount},
    {"SECTION", glyph::kKeyImageFolder},
    {"Section", "a"},
    {"s", "A"},
    {"s", "\x83\x41"},
    {"\x83\x61\x81]", "k"},
};
constexpr std::string_view kValues[] = {" 3", "", "v=w", "-1", "\x89\xE6\\\x95\x5C", "'q'"};

void Check(bool condition) {
  if (!condition) std::abort();
}

std::optional<std::string> Read(const std::string& text, const Query& query,
                                std::size_t headLimit) {
  std::istringstream in(text);
  return ReadProfileValue(in, query.section, query.key, headLimit);
}

std::optional<std::string> Write(const std::string& text, const Query& query,
                                 std::string_view value, std::size_t headLimit) {
  std::istringstream in(text);
  std::ostringstream out;
  if (!RewriteProfile(in, out, query.section, query.key, value, headLimit)) return std::nullopt;
  return out.str();
}

bool SameEntry(const Query& a, const Query& b) {
  return glyph::SameProfileName(a.section, b.section) && glyph::SameProfileName(a.key, b.key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The last byte picks the key, the value and a line bound: the real one,
  // or one short enough for the input's lines to reach it.
  const std::size_t pick = size == 0 ? 0 : data[size - 1];
  const Query& written = kQueries[pick % std::size(kQueries)];
  const std::string_view value = kValues[(pick / std::size(kQueries)) % std::size(kValues)];
  const std::size_t headLimit = pick >= 128 ? glyph::kProfileLineHeadBytes : 1 + pick % 24;
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::optional<std::string> before[std::size(kQueries)];
  for (std::size_t q = 0; q < std::size(kQueries); ++q) {
    before[q] = Read(text, kQueries[q], headLimit);
    if (before[q]) {
      Check(before[q]->find('\0') == std::string::npos);
      Check(before[q]->size() <= headLimit);
    }
  }
  const std::optional<std::string> after = Write(text, written, value, headLimit);
  if (!glyph::IsStorableProfileEntry(written.section, written.key, value, headLimit)) {
    Check(!after.has_value());
    return 0;
  }
  Check(after.has_value());
  Check(Read(*after, written, headLimit) ==
        std::optional<std::string>(glyph::TrimProfileBlanks(value)));
  for (std::size_t q = 0; q < std::size(kQueries); ++q) {
    if (!SameEntry(kQueries[q], written)) Check(Read(*after, kQueries[q], headLimit) == before[q]);
  }
  Check(Write(*after, written, value, headLimit) == after);
  return 0;
}
