/*
 * Turns a font lookup record into the text of the cache file and back. The file is a fixed header,
 * then E lines for the environment, S lines for stamped paths and L lines for answers, then a
 * closing line. Parsing passes one Reader through the line functions, which take their fields in
 * the order the writer put them, so both halves must change together. A failure sticks in the
 * Reader, and the parser returns a record only if all the bytes were consumed without one.
 */
#include "platform/linux/font_lookup_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace glyph::linux_host {
namespace {

// A file that starts with anything else is refused whole, so changing this text discards existing
// caches.
constexpr std::string_view kHeader = "glyphorama font lookups 1\n";
constexpr std::string_view kEnd = "end\n";

// --- writing ---

void PutText(std::string* out, std::string_view text) {
  *out += std::to_string(text.size());
  *out += ':';
  *out += text;
}

void PutNumber(std::string* out, std::int64_t number) {
  *out += ' ';
  *out += std::to_string(number);
}

void PutStamp(std::string* out, const FileStamp& stamp) {
  PutNumber(out, stamp.exists ? 1 : 0);
  PutNumber(out, stamp.size);
  PutNumber(out, stamp.modifiedNs);
  PutNumber(out, stamp.changedNs);
}

// A family lookup of Arial by a program named glyph that found nothing becomes "L F 5:glyph
// 5:Arial 0 -", where 0 is the count of characters and the dash replaces font and stamp.
void PutAnswer(std::string* out, const FontLookupKey& key, const FontLookupAnswer& answer) {
  *out += "L ";
  *out += static_cast<char>(key.kind);
  *out += ' ';
  PutText(out, key.program);
  *out += ' ';
  PutText(out, key.name);
  PutNumber(out, static_cast<std::int64_t>(key.characters.size()));
  for (char32_t c : key.characters) PutNumber(out, static_cast<std::int64_t>(c));
  *out += ' ';
  if (!answer.font) {
    *out += "-\n";
    return;
  }
  PutText(out, answer.font->path);
  PutNumber(out, answer.font->index);
  *out += ' ';
  PutText(out, answer.font->family);
  PutStamp(out, answer.fontStamp);
  *out += '\n';
}

// --- reading ---

// Reads the fields of the file in order; any mismatch leaves it failed,
// and every later read then fails too, so callers check once per line.
class Reader {
 public:
  // Only views the bytes, which must outlive the Reader.
  explicit Reader(std::string_view bytes) : rest_(bytes) {}

  bool ok() const { return ok_; }
  bool AtEnd() const { return ok_ && rest_.empty(); }

  bool Literal(std::string_view expected) {
    if (!ok_ || !rest_.starts_with(expected)) return Fail();
    rest_.remove_prefix(expected.size());
    return true;
  }
  bool Peek(std::string_view expected) const { return ok_ && rest_.starts_with(expected); }

  template <typename Number>
  Number ReadNumber() {
    Number number{};
    if (!ok_) return number;
    // from_chars skips no leading space and reports a value too large for Number as an error, so
    // separators must be consumed by Literal first and an overflowing number fails the file.
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), number);
    if (error != std::errc() || end == rest_.data()) {
      Fail();
      return Number{};
    }
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return number;
  }

  // A string written by PutText: its length, a colon, its bytes.
  std::string ReadText() {
    const auto length = ReadNumber<std::size_t>();
    // Checked before use, because substr would quietly shorten an overlong length and
    // remove_prefix past the end is undefined.
    if (!Literal(":") || length > rest_.size()) {
      Fail();
      return {};
    }
    std::string text(rest_.substr(0, length));
    rest_.remove_prefix(length);
    return text;
  }

  char ReadChar() {
    if (!ok_ || rest_.empty()) {
      Fail();
      return '\0';
    }
    const char c = rest_.front();
    rest_.remove_prefix(1);
    return c;
  }

  bool Fail() { return ok_ = false; }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

FileStamp ReadStamp(Reader& in) {
  FileStamp stamp;
  in.Literal(" ");
  const int exists = in.ReadNumber<int>();
  if (exists != 0 && exists != 1) in.Fail();
  stamp.exists = exists == 1;
  in.Literal(" ");
  stamp.size = in.ReadNumber<std::int64_t>();
  in.Literal(" ");
  stamp.modifiedNs = in.ReadNumber<std::int64_t>();
  in.Literal(" ");
  stamp.changedNs = in.ReadNumber<std::int64_t>();
  return stamp;
}

bool ReadEnvironment(Reader& in, FontLookupRecord* record) {
  EnvironmentValue value;
  in.Literal("E ");
  value.name = in.ReadText();
  in.Literal(" ");
  // A length starts with a digit, so a dash here can only mean an unset variable; an empty one is
  // written as "0:".
  if (in.Peek("-")) {
    in.Literal("-");
  } else {
    value.value = in.ReadText();
  }
  // Pushed even when a field failed; ParseFontLookupRecord then throws the whole record away.
  record->environment.push_back(std::move(value));
  return in.Literal("\n");
}

bool ReadStampLine(Reader& in, FontLookupRecord* record) {
  StampedPath stamped;
  in.Literal("S ");
  stamped.path = in.ReadText();
  stamped.stamp = ReadStamp(in);
  record->stamps.push_back(std::move(stamped));
  return in.Literal("\n");
}

bool IsKind(char c) {
  return c == static_cast<char>(FontLookupKind::kFamily) ||
         c == static_cast<char>(FontLookupKind::kFixedPitchSubstitute) ||
         c == static_cast<char>(FontLookupKind::kAnyFace);
}

// The characters, which FixedPitchKey keeps rising; a file that lists
// more than it has bytes for is cut off.
std::u32string ReadCharacters(Reader& in, std::size_t bytesLeft) {
  in.Literal(" ");
  const auto count = in.ReadNumber<std::size_t>();
  // Each character takes at least two bytes, a space and a digit. The caller passes the size of
  // the whole file as bytesLeft, so a 100-byte file may claim at most 50 characters.
  if (count > bytesLeft / 2) in.Fail();
  std::u32string characters;
  for (std::size_t i = 0; in.ok() && i < count; ++i) {
    in.Literal(" ");
    const char32_t c = in.ReadNumber<std::uint32_t>();
    if (!characters.empty() && c <= characters.back()) in.Fail();
    characters.push_back(c);
  }
  return characters;
}

FontLookupKey ReadKey(Reader& in, std::size_t bytesLeft) {
  FontLookupKey key;
  const char kind = in.ReadChar();
  if (!IsKind(kind)) in.Fail();
  key.kind = static_cast<FontLookupKind>(kind);
  in.Literal(" ");
  key.program = in.ReadText();
  in.Literal(" ");
  key.name = in.ReadText();
  key.characters = ReadCharacters(in, bytesLeft);
  return key;
}

FontLookupAnswer ReadAnswer(Reader& in) {
  FontLookupAnswer answer;
  if (in.Peek("-")) {
    in.Literal("-");
    return answer;
  }
  FontFile font;
  font.path = in.ReadText();
  in.Literal(" ");
  font.index = in.ReadNumber<int>();
  in.Literal(" ");
  font.family = in.ReadText();
  answer.fontStamp = ReadStamp(in);
  answer.font = std::move(font);
  return answer;
}

bool ReadAnswerLine(Reader& in, std::size_t bytesLeft, FontLookupRecord* record) {
  in.Literal("L ");
  FontLookupKey key = ReadKey(in, bytesLeft);
  in.Literal(" ");
  FontLookupAnswer answer = ReadAnswer(in);
  // A failure in any earlier field of the line shows here, before the key, which may hold an
  // unknown kind, reaches the map.
  if (!in.Literal("\n")) return false;
  // One answer per key: a second would be a file this code never wrote.
  if (!record->answers.emplace(std::move(key), std::move(answer)).second) return in.Fail();
  return true;
}

}  // namespace

FontLookupKey FixedPitchKey(std::string program, const std::u32string& needed) {
  FontLookupKey key;
  key.kind = FontLookupKind::kFixedPitchSubstitute;
  key.program = std::move(program);
  key.characters = needed;
  // unique only drops equal neighbours, so the sort must come first. Needing "baab" and needing
  // "ab" both give the characters "ab", and so share one answer.
  std::sort(key.characters.begin(), key.characters.end());
  key.characters.erase(std::unique(key.characters.begin(), key.characters.end()),
                       key.characters.end());
  return key;
}

std::string FormatFontLookupRecord(const FontLookupRecord& record) {
  std::string out(kHeader);
  for (const EnvironmentValue& value : record.environment) {
    out += "E ";
    PutText(&out, value.name);
    out += ' ';
    if (value.value) {
      PutText(&out, *value.value);
    } else {
      out += '-';
    }
    out += '\n';
  }
  for (const StampedPath& stamped : record.stamps) {
    out += "S ";
    PutText(&out, stamped.path);
    PutStamp(&out, stamped.stamp);
    out += '\n';
  }
  // The map iterates in key order, so equal records give identical bytes.
  for (const auto& [key, answer] : record.answers) PutAnswer(&out, key, answer);
  out += kEnd;
  return out;
}

std::optional<FontLookupRecord> ParseFontLookupRecord(std::string_view bytes) {
  Reader in(bytes);
  FontLookupRecord record;
  if (!in.Literal(kHeader)) return std::nullopt;
  // Each pass consumes a tag or marks the Reader failed, so the loop ends on malformed or cut-off
  // input too.
  while (in.ok() && !in.Peek(kEnd)) {
    if (in.Peek("E ")) {
      ReadEnvironment(in, &record);
    } else if (in.Peek("S ")) {
      ReadStampLine(in, &record);
    } else if (in.Peek("L ")) {
      ReadAnswerLine(in, bytes.size(), &record);
    } else {
      in.Fail();
    }
  }
  in.Literal(kEnd);
  // AtEnd is false after any failure as well, so this one check covers broken lines, unknown tags
  // and trailing bytes.
  if (!in.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace glyph::linux_host
