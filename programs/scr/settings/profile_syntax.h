#pragma once
#include <cstddef>
#include <string_view>

namespace glyph {

// The line syntax of a private-profile file. A file without a byte order
// mark is code page 932: a lead byte and the byte after it form one
// character, so a trail byte is never taken for "]" or case-folded. A file
// stored as Unicode is read as UTF-8, whose bytes beyond ASCII are never an
// ASCII character. "=", ";", blanks and line breaks are below every trail
// byte and are found byte by byte in both.

enum class ProfileBytes {
  kCodePage932,
  kUtf8,
};

bool IsProfileBlank(char c);
std::string_view TrimProfileBlanks(std::string_view text);
bool IsLeadByte932(char c);
// A byte that begins a character of two bytes in this form of the file.
bool IsLeadByte(char c, ProfileBytes bytes);

// A value as the service hands it out: up to its first NUL, without blanks
// around it, and without one pair of equal quotation marks (' or ")
// enclosing it.
std::string_view ProfileValueText(std::string_view value);
bool IsQuotedProfileValue(std::string_view value);

// Section and key names compare with ASCII letters folded to one case.
bool SameProfileName(std::string_view a, std::string_view b,
                     ProfileBytes bytes = ProfileBytes::kCodePage932);

enum class ProfileLineKind {
  kOther,    // blank or a comment (";" first)
  kSection,  // "[" name "]", anything after the last "]" ignored
  kKey,      // a name, optionally "=" and a value
};

struct ProfileLine {
  ProfileLineKind kind = ProfileLineKind::kOther;
  std::string_view name;    // trimmed
  std::string_view value;   // trimmed; empty without "="
  bool hasEquals = false;
  std::size_t valueStart = 0;  // offset in the line just after "="
};

// Classifies one line, given without its line break.
ProfileLine ParseProfileLine(std::string_view line,
                             ProfileBytes bytes = ProfileBytes::kCodePage932);

}  // namespace glyph
