/*
 * Checks, name by name, that control characters, invalid bytes and backslashes are printed as
 * escapes while other text is kept.
 */
#include "base/printable_name.h"

#include <gtest/gtest.h>

namespace glyph {
namespace {

TEST(PrintableName, ControlsAndBytesThatAreNotUtf8AreEscapedAndTheRestKept) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9B31m"
  // would read 9B31 as one value. In the Shift_JIS case only 0x89 is escaped, since E6 91 9C
  // happens to form a valid UTF-8 character.
  const struct {
    const char* what;
    std::string name;
    std::string printed;
  } cases[] = {
      {"plain", "photos/beach.jpg", "photos/beach.jpg"},
      {"UTF-8 kept", "写真/café.jpg", "写真/café.jpg"},
      {"Latin-1 byte", "caf\xE9.jpg", "caf\\xe9.jpg"},
      {"Shift_JIS bytes", "\x89\xE6\x91\x9C", "\\x89\xE6\x91\x9C"},
      {"newline and carriage return", "a\nb\rc", "a\\x0ab\\x0dc"},
      {"escape sequence", "\x1B[2J\x1B]0;x\x07", "\\x1b[2J\\x1b]0;x\\x07"},
      {"delete", "a\x7F", "a\\x7f"},
      {"C1 control (CSI) as UTF-8",
       "a\xC2\x9B"
       "31m",
       "a\\x9b31m"},
      {"C1 control as a bare byte",
       "a\x9B"
       "31m",
       "a\\x9b31m"},
      {"line separator",
       "a\xE2\x80\xA8"
       "b",
       "a\\u2028b"},
      {"right-to-left override", "txt\xE2\x80\xAEgpj.exe", "txt\\u202egpj.exe"},
      {"a backslash, so that an escape's text tells apart", "a\\x41", "a\\\\x41"},
      {"tab", "a\tb", "a\\x09b"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableName(c.name), c.printed) << c.what;
}

}  // namespace
}  // namespace glyph
