#pragma once
#include <compare>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/file_stamp.h"
#include "platform/linux/font_file.h"

namespace glyph::linux_host {

// Which of font_lookup.h's lookups a key stands for.
enum class FontLookupKind : char {
  kFamily = 'F',                // FindFamily(name)
  kFixedPitchSubstitute = 'M',  // FindFixedPitchSubstitute(characters)
  kAnyFace = 'A',               // FindAnyFace(name)
};

// One lookup as fontconfig would see it. `program` is the program name
// fontconfig matches its rules against, since the programs share one
// cache; `characters` is sorted without repeats, because fontconfig only
// sees their set.
struct FontLookupKey {
  FontLookupKind kind = FontLookupKind::kFamily;
  std::string program;
  std::string name;
  std::u32string characters;

  friend auto operator<=>(const FontLookupKey&, const FontLookupKey&) = default;
};

// The key of a fixed-pitch substitute lookup covering `needed`.
FontLookupKey FixedPitchKey(std::string program, const std::u32string& needed);

// What fontconfig answered; for a found file, its stamp when it was found.
struct FontLookupAnswer {
  std::optional<FontFile> font;
  FileStamp fontStamp;

  friend bool operator==(const FontLookupAnswer&, const FontLookupAnswer&) = default;
};

// An environment variable that steers fontconfig; unset is not empty.
struct EnvironmentValue {
  std::string name;
  std::optional<std::string> value;

  friend bool operator==(const EnvironmentValue&, const EnvironmentValue&) = default;
};

struct StampedPath {
  std::string path;
  FileStamp stamp;

  friend bool operator==(const StampedPath&, const StampedPath&) = default;
};

// The cache's content: the answers, and what they held under.
struct FontLookupRecord {
  std::vector<EnvironmentValue> environment;
  std::vector<StampedPath> stamps;
  std::map<FontLookupKey, FontLookupAnswer> answers;

  friend bool operator==(const FontLookupRecord&, const FontLookupRecord&) = default;
};

// The record as the bytes of the cache file. Every string is written with
// its length before it, so any bytes (a new line in a path) survive.
std::string FormatFontLookupRecord(const FontLookupRecord& record);

// The record those bytes hold; nothing unless they are exactly what
// FormatFontLookupRecord writes, up to the closing line (a cut-off or
// altered file is refused, never half read).
std::optional<FontLookupRecord> ParseFontLookupRecord(std::string_view bytes);

}  // namespace glyph::linux_host
