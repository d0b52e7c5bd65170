/*
 * Splits a profile line into kind, name and value, and holds the rules for comparing names and
 * unquoting values. The text results are views into the caller's text, so they last only as long
 * as it does. The byte form is handed down to one lead byte test, which decides where two bytes
 * count as one character.
 */
#include "scr/settings/profile_syntax.h"

#include "base/ascii.h"

namespace glyph {
namespace {

// The offset of the last "]" that is a character of its own, or npos.
std::size_t LastClosingBracket(std::string_view line, std::size_t from, ProfileBytes bytes) {
  std::size_t found = std::string_view::npos;
  // Only a scan from the front can tell a trail byte from a character: in 0x83 0x5D the second
  // byte has the code of "]" but belongs to the pair.
  for (std::size_t i = from; i < line.size(); ++i) {
    if (IsLeadByte(line[i], bytes) && i + 1 < line.size()) {
      ++i;
    } else if (line[i] == ']') {
      found = i;
    }
  }
  return found;
}

}  // namespace

bool IsProfileBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view TrimProfileBlanks(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsProfileBlank(text[begin])) ++begin;
  while (end > begin && IsProfileBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool IsQuotedProfileValue(std::string_view value) {
  // A single quotation mark is its own front and back; without the size test, taking off two
  // characters would wrap the length around.
  return value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
         value.back() == value.front();
}

std::string_view ProfileValueText(std::string_view value) {
  value = TrimProfileBlanks(value.substr(0, value.find('\0')));
  // Blanks inside the marks stay, since trimming came before and is not repeated.
  if (IsQuotedProfileValue(value)) value = value.substr(1, value.size() - 2);
  return value;
}

bool IsLeadByte932(char c) {
  const auto b = static_cast<unsigned char>(c);
  // Bytes between the two ranges stand alone, among them the half-width katakana at 0xA1 to 0xDF.
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsLeadByte(char c, ProfileBytes bytes) {
  return bytes == ProfileBytes::kCodePage932 && IsLeadByte932(c);
}

bool SameProfileName(std::string_view a, std::string_view b, ProfileBytes bytes) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // A lead byte at the very end has no partner and is compared as a single byte.
    if (IsLeadByte(a[i], bytes) && i + 1 < a.size()) {
      // A double-byte character matches only itself.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

ProfileLine ParseProfileLine(std::string_view line, ProfileBytes bytes) {
  ProfileLine result;
  std::size_t start = 0;
  while (start < line.size() && IsProfileBlank(line[start])) ++start;
  if (start == line.size() || line[start] == ';') return result;
  if (line[start] == '[') {
    const std::size_t close = LastClosingBracket(line, start + 1, bytes);
    // A "[" that is never closed does not make a header; the line goes on as a key line, so "[a=1"
    // has the name "[a".
    if (close != std::string_view::npos) {
      result.kind = ProfileLineKind::kSection;
      result.name = TrimProfileBlanks(line.substr(start + 1, close - start - 1));
      return result;
    }
  }
  result.kind = ProfileLineKind::kKey;
  // The first "=" splits the line: "a=b=c" gives the name "a", the value "b=c" and a value start
  // of 2.
  const std::size_t equals = line.find('=', start);
  if (equals == std::string_view::npos) {
    result.name = TrimProfileBlanks(line.substr(start));
    result.valueStart = line.size();
    return result;
  }
  result.name = TrimProfileBlanks(line.substr(start, equals - start));
  result.hasEquals = true;
  result.valueStart = equals + 1;
  result.value = TrimProfileBlanks(line.substr(equals + 1));
  return result;
}

}  // namespace glyph
