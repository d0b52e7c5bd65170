/*
 * Finds a key in one forward pass over a profile text and notes the byte offsets that a later edit
 * needs. Each line from the reader is parsed and the location filled in along the way, so it
 * already fits the case wherever the scan stops: at the key, at the header after the section, or
 * at the end of the text. Reading a value is the same scan with all but the value dropped.
 */
#include <optional>

#include "scr/settings/line_reader.h"
#include "scr/settings/profile_file.h"
#include "scr/settings/profile_syntax.h"

namespace glyph {
namespace {

// A key line names the key only when its name was read whole.
bool NamesKey(const ProfileLine& parsed, const LineInfo& line, std::string_view key,
              ProfileBytes bytes) {
  if (line.cut && !parsed.hasEquals) return false;
  return SameProfileName(parsed.name, key, bytes);
}

void NoteKey(KeyLocation& location, const ProfileLine& parsed, const LineInfo& line) {
  location.keyFound = true;
  location.keyLineStart = line.start;
  location.keyHasEquals = parsed.hasEquals;
  if (parsed.hasEquals) {
    // The parsed value is only a view of the line's head; the copy outlives the reader.
    location.value = std::string(ProfileValueText(parsed.value));
    // The offset counts from just after "=", so blanks before the old value are replaced too: "a =
    // b" starting at 10 gives 13.
    location.valueStart = line.start + parsed.valueStart;
  } else {
    // Without "=" the range is empty and lies at the line's end, where a write inserts "=" and the
    // value.
    location.valueStart = line.contentEnd;
  }
  location.valueEnd = line.contentEnd;
}

void NoteLastKeyLine(KeyLocation& location, const LineInfo& line) {
  location.afterLastKey = line.end;
  location.afterLastKeyNeedsBreak = !line.terminated;
}

}  // namespace

std::optional<KeyLocation> LocateProfileKey(std::istream& in, std::string_view section,
                                            std::string_view key, std::size_t headLimit,
                                            ProfileBytes bytes) {
  section = TrimProfileBlanks(section);
  key = TrimProfileBlanks(key);
  KeyLocation location;
  LineReader reader(in, headLimit);
  bool inSection = false;
  while (reader.Next()) {
    const LineInfo& line = reader.line();
    const ProfileLine parsed = ParseProfileLine(line.head, bytes);
    if (parsed.kind == ProfileLineKind::kSection) {
      // Only the first section of the name counts; its end ends the search.
      if (inSection) return location;
      if (SameProfileName(parsed.name, section, bytes)) {
        inSection = location.sectionFound = true;
        // The header counts as a key line here, so a section without keys takes its first one
        // right below it.
        NoteLastKeyLine(location, line);
      }
    } else if (inSection && parsed.kind == ProfileLineKind::kKey) {
      if (NamesKey(parsed, line, key, bytes)) {
        NoteKey(location, parsed, line);
        return location;
      }
      // Blank and comment lines do not move this place, so a new key goes before those that trail
      // the section.
      NoteLastKeyLine(location, line);
    }
    location.fileEnd = line.end;
    location.fileEndNeedsBreak = !line.terminated;
  }
  // A read error ends the loop just as the end of the text does; unless told apart, a key not
  // reached would pass for a missing one.
  if (reader.failed()) return std::nullopt;
  return location;
}

std::optional<std::string> ReadProfileValue(std::istream& in, std::string_view section,
                                            std::string_view key, std::size_t headLimit,
                                            ProfileBytes bytes) {
  std::optional<KeyLocation> location = LocateProfileKey(in, section, key, headLimit, bytes);
  if (!location) return std::nullopt;
  return location->value;
}

}  // namespace glyph
