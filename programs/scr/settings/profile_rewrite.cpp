#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "scr/settings/profile_file.h"
#include "scr/settings/profile_syntax.h"

namespace glyph {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::uint64_t kToEnd = std::numeric_limits<std::uint64_t>::max();

bool HasLineBreakOrNul(std::string_view text) {
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// One change of the file: the bytes [offset, offset + removed) give way to
// inserted.
struct ProfileEdit {
  std::uint64_t offset = 0;
  std::uint64_t removed = 0;
  std::string inserted;
};

std::string KeyLine(std::string_view key, std::string_view value) {
  std::string text(key);
  text += '=';
  text += value;
  text += kLineBreak;
  return text;
}

ProfileEdit PlanEdit(const KeyLocation& location, std::string_view section,
                     std::string_view key, std::string_view value, std::size_t headLimit) {
  ProfileEdit edit;
  const std::uint64_t kept = location.valueStart - location.keyLineStart;
  if (location.keyFound && kept + (location.keyHasEquals ? 0 : 1) + value.size() > headLimit) {
    // Blanks or a long spelling before "=" would push the value out of
    // the line's head: the line is written afresh.
    edit.offset = location.keyLineStart;
    edit.removed = location.valueEnd - location.keyLineStart;
    edit.inserted = std::string(key) + "=" + std::string(value);
  } else if (location.keyFound) {
    edit.offset = location.valueStart;
    edit.removed = location.valueEnd - location.valueStart;
    if (!location.keyHasEquals) edit.inserted = "=";
    edit.inserted += value;
  } else if (location.sectionFound) {
    edit.offset = location.afterLastKey;
    if (location.afterLastKeyNeedsBreak) edit.inserted = kLineBreak;
    edit.inserted += KeyLine(key, value);
  } else {
    edit.offset = location.fileEnd;
    if (location.fileEndNeedsBreak) edit.inserted = kLineBreak;
    edit.inserted += '[';
    edit.inserted += section;
    edit.inserted += ']';
    edit.inserted += kLineBreak;
    edit.inserted += KeyLine(key, value);
  }
  return edit;
}

// Moves past count bytes of from (or all up to the end with kToEnd),
// writing them to `to` unless it is null. Skipped bytes are read too, so
// that a file cut short since it was scanned fails instead of losing its end
// unnoticed. False when the input ends before count bytes or the output
// fails.
bool PassBytes(std::streambuf& from, std::ostream* to, std::uint64_t count,
               std::vector<char>& buffer) {
  while (count > 0) {
    const auto want = static_cast<std::streamsize>(
        std::min<std::uint64_t>(count, buffer.size()));
    const std::streamsize got = from.sgetn(buffer.data(), want);
    if (got <= 0) return count == kToEnd;
    if (to != nullptr && !to->write(buffer.data(), got)) return false;
    if (count != kToEnd) count -= static_cast<std::uint64_t>(got);
  }
  return true;
}

// A section name whose last byte is a lone lead byte would swallow its "]".
bool EndsInLoneLeadByte(std::string_view text, ProfileBytes bytes) {
  bool lone = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    lone = IsLeadByte(text[i], bytes) && i + 1 == text.size();
    if (IsLeadByte(text[i], bytes)) ++i;
  }
  return lone;
}

bool ApplyEdit(std::istream& in, std::ostream& out, const ProfileEdit& edit) {
  std::streambuf* from = in.rdbuf();
  if (from == nullptr) return false;
  in.clear();
  if (from->pubseekpos(0, std::ios::in) != std::streampos(0)) return false;
  std::vector<char> buffer(64 * 1024);
  if (!PassBytes(*from, &out, edit.offset, buffer)) return false;
  out.write(edit.inserted.data(), static_cast<std::streamsize>(edit.inserted.size()));
  if (!out) return false;
  if (!PassBytes(*from, nullptr, edit.removed, buffer)) return false;
  if (!PassBytes(*from, &out, kToEnd, buffer)) return false;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

bool IsStorableProfileEntry(std::string_view section, std::string_view key,
                            std::string_view value, std::size_t headLimit,
                            ProfileBytes bytes) {
  section = TrimProfileBlanks(section);
  key = TrimProfileBlanks(key);
  if (section.empty() || key.empty()) return false;
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) {
    return false;
  }
  if (key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';') {
    return false;
  }
  if (EndsInLoneLeadByte(section, bytes)) return false;
  // Reading would take the quotation marks off.
  if (IsQuotedProfileValue(TrimProfileBlanks(value))) return false;
  if (section.size() + 2 > headLimit || key.size() + 1 + value.size() > headLimit) return false;
  return value.size() <= kMaxProfileValueBytes;
}

bool RewriteProfile(std::istream& in, std::ostream& out, std::string_view section,
                    std::string_view key, std::string_view value, std::size_t headLimit,
                    ProfileBytes bytes) {
  if (!IsStorableProfileEntry(section, key, value, headLimit, bytes)) return false;
  section = TrimProfileBlanks(section);
  key = TrimProfileBlanks(key);
  try {
    const std::optional<KeyLocation> location = LocateProfileKey(in, section, key, headLimit, bytes);
    if (!location) return false;
    return ApplyEdit(in, out, PlanEdit(*location, section, key, value, headLimit));
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace glyph
