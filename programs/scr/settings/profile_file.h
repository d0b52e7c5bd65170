#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "scr/settings/profile_syntax.h"

namespace glyph {

// Our own private-profile (INI) file service, with the semantics of the
// Windows one: a value is looked up in the first section of that name only,
// names compare without ASCII case, blanks around names and values are not
// part of them, a pair of quotation marks enclosing a value is taken off,
// and a write keeps every other byte of the file. A file that starts with a
// UTF-8 or UTF-16 byte order mark (as editors save "Unicode" text) is read
// with the same rules and written back in its own encoding; the stream
// functions below see such a file's text as UTF-8, without its mark.

// Values up to this size always read back whole; a longer value cannot be
// written. Any Windows path fits, in the code page or as UTF-8.
inline constexpr std::size_t kMaxProfileValueBytes = 128 * 1024;
// Of each line only this many bytes (its head) are read; the rest is
// skipped. The functions below take the bound as a parameter so that tests
// can reach it with short lines.
inline constexpr std::size_t kProfileLineHeadBytes = kMaxProfileValueBytes + 4 * 1024;

// Where a key stands in a file, as far as a write needs to know.
struct KeyLocation {
  bool sectionFound = false;
  bool keyFound = false;
  std::optional<std::string> value;  // the key's value (set when it has "=")
  std::uint64_t keyLineStart = 0;  // with keyFound: the key's line
  std::uint64_t valueStart = 0;    // with keyFound: the bytes a new value replaces
  std::uint64_t valueEnd = 0;
  bool keyHasEquals = false;
  std::uint64_t afterLastKey = 0;  // with sectionFound: where a new key goes
  bool afterLastKeyNeedsBreak = false;  // that line has no line break yet
  std::uint64_t fileEnd = 0;       // without sectionFound: the whole file was read
  bool fileEndNeedsBreak = false;
};

// Scans a profile text for a key; nothing when the stream cannot be read.
std::optional<KeyLocation> LocateProfileKey(std::istream& in, std::string_view section,
                                            std::string_view key,
                                            std::size_t headLimit = kProfileLineHeadBytes,
                                            ProfileBytes bytes = ProfileBytes::kCodePage932);

// The key's value (ProfileValueText), or nothing when the section or key is
// missing, the key has no "=", or the stream cannot be read.
std::optional<std::string> ReadProfileValue(std::istream& in, std::string_view section,
                                            std::string_view key,
                                            std::size_t headLimit = kProfileLineHeadBytes,
                                            ProfileBytes bytes = ProfileBytes::kCodePage932);

// True when the names and the value can be stored so that they read back:
// no line breaks or NUL, a key without "=" that is no section or comment, a
// value within kMaxProfileValueBytes and not enclosed in quotation marks, a
// header and a key line within the head of a line.
bool IsStorableProfileEntry(std::string_view section, std::string_view key,
                            std::string_view value,
                            std::size_t headLimit = kProfileLineHeadBytes,
                            ProfileBytes bytes = ProfileBytes::kCodePage932);

// Copies the profile text of in to out with the key set to value: replaced
// in place (the whole line rewritten when the old spelling before "=" would
// push the value beyond the head), or added after the last key line of the
// first such section, or added with a new section at the end. New lines end
// with CR LF. False on a read or write error or an entry that cannot be
// stored.
bool RewriteProfile(std::istream& in, std::ostream& out, std::string_view section,
                    std::string_view key, std::string_view value,
                    std::size_t headLimit = kProfileLineHeadBytes,
                    ProfileBytes bytes = ProfileBytes::kCodePage932);

// The caller's names and values are code page bytes; for a file stored as
// Unicode they pass through this on the way in and out.
class ProfileTextConverter {
 public:
  virtual ~ProfileTextConverter() = default;
  virtual std::string ToUtf8(std::string_view bytes) const = 0;
  virtual std::string FromUtf8(std::string_view text) const = 0;
};

// File-level forms. A missing or unreadable file reads as empty.
std::optional<std::string> ReadProfileFileValue(const std::filesystem::path& file,
                                                std::string_view section, std::string_view key,
                                                const ProfileTextConverter& converter);
// Creates the file when missing. The new content goes to a temporary file
// beside it, which then replaces the old one, so the file is always either
// the old or the new one, whole. False, with the file unchanged and no
// temporary file left, when the file is read-only or cannot be read or
// written, or the folder cannot take a new file.
bool WriteProfileFileValue(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view value,
                           const ProfileTextConverter& converter);

}  // namespace glyph
