/*
 * Checks the text form of the font lookup record: what is formatted must parse back equal, and
 * damaged or foreign text must be refused as a whole. Awkward() supplies a record full of
 * difficult values for the round trip, the cut-off test and the version test, while a table of
 * single bad lines covers the parser's separate checks.
 */
#include "platform/linux/font_lookup_record.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "platform/linux/case_name.h"

namespace glyph::linux_host {
namespace {

// A record with what a hostile or unlucky file system may put in names:
// new lines, spaces, colons, digits after a length, an empty value.
FontLookupRecord Awkward() {
  FontLookupRecord record;
  record.environment = {{"HOME", "/home/a b\n12:x"}, {"LANG", std::nullopt}, {"LC_ALL", ""}};
  // Numbers this large come back changed if they pass through a 32-bit integer or a double. The
  // name in the next entry contains what looks like a stamp line of its own, so names must be read
  // by their length and not up to a new line.
  record.stamps = {{"/etc/fonts", {true, 4096, 1'700'000'000'123456789, 1'700'000'001'000000001}},
                   {"/home/x/.fonts\nS 3:abc 1 2 3 4", {}}};
  // An answer without a font: the lookup was made and found nothing, which must survive as well.
  record.answers[{FontLookupKind::kFamily, "prog", "Lucida Console", {}}] = {};
  record.answers[FixedPitchKey("prog", U"\U0010FFFF\u2588 A")] = {
      FontFile{"/f/mono\n.ttf", 3, "Mono -"}, {true, 340712, -5, 9}};
  record.answers[{FontLookupKind::kAnyFace, "", "", {}}] = {FontFile{"/a", 0, ""}, {}};
  return record;
}

TEST(FontLookupRecordTest, AnyBytesInNamesAndValuesComeBackAsWritten) {
  const FontLookupRecord record = Awkward();
  const std::optional<FontLookupRecord> read =
      ParseFontLookupRecord(FormatFontLookupRecord(record));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, record);
}

TEST(FontLookupRecordTest, FixedPitchKeyIsTheSetOfCharacters) {
  // Order and repeats do not count: "cabbac" and "abc" both become a, b, c, so they share one
  // cached answer.
  EXPECT_EQ(FixedPitchKey("p", U"cabbac"), FixedPitchKey("p", U"abc"));
  EXPECT_EQ(FixedPitchKey("p", U"cab").characters, U"abc");
  EXPECT_NE(FixedPitchKey("p", U"ab"), FixedPitchKey("q", U"ab"));
}

TEST(FontLookupRecordTest, EveryCutOffFileIsRefused) {
  const std::string bytes = FormatFontLookupRecord(Awkward());
  // Starts with the empty text and stops one byte short of the whole, which is the only valid
  // length.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    EXPECT_FALSE(ParseFontLookupRecord(std::string_view(bytes).substr(0, length)))
        << "cut at " << length;
  }
}

// A valid file with one line replaced or added; each must be refused.
struct Altered {
  const char* what;
  const char* line;
};
void PrintTo(const Altered& c, std::ostream* out) { *out << c.what; }
class AlteredFileTest : public ::testing::TestWithParam<Altered> {};

TEST_P(AlteredFileTest, IsRefused) {
  // The heading and the end are valid, so the row's line must be the sole fault: the test sees
  // only that the text is refused, not why. For the same reason the heading must follow the
  // format's version, or every row would be refused for its heading.
  const std::string bytes = std::string("glyphorama font lookups 1\n") + GetParam().line + "end\n";
  EXPECT_FALSE(ParseFontLookupRecord(bytes)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AlteredFileTest,
    ::testing::Values(Altered{"unknown line", "X 1:a\n"},
                      Altered{"length past the end", "E 99:HOME -\n"},
                      Altered{"length too big for any number", "E 99999999999999999999999:a -\n"},
                      Altered{"negative length", "E -1:a -\n"},
                      Altered{"no colon after the length", "E 4 HOME -\n"},
                      Altered{"missing new line", "E 4:HOME -"},
                      Altered{"existence neither 0 nor 1", "S 2:/a 2 0 0 0\n"},
                      Altered{"stamp number out of range", "S 2:/a 1 99999999999999999999 0 0\n"},
                      Altered{"stamp missing a number", "S 2:/a 1 0 0\n"},
                      Altered{"unknown lookup kind", "L Q 1:p 1:n 0 -\n"},
                      Altered{"more characters than bytes", "L M 1:p 0: 1000000 1 -\n"},
                      Altered{"characters not rising", "L M 1:p 0: 2 66 65 -\n"},
                      Altered{"repeated character", "L M 1:p 0: 2 65 65 -\n"},
                      Altered{"same key twice", "L F 1:p 1:n 0 -\nL F 1:p 1:n 0 -\n"},
                      Altered{"answer without its stamp", "L F 1:p 1:n 0 2:/f 0 1:f\n"},
                      Altered{"index not a number", "L F 1:p 1:n 0 2:/f x 1:f 1 0 0 0\n"},
                      Altered{"bytes after the end", "end\nE 4:HOME -\n"}),
    [](const auto& info) { return glyph::testing::CaseName(info.param.what); });

TEST(FontLookupRecordTest, AnotherVersionIsRefused) {
  std::string bytes = FormatFontLookupRecord(Awkward());
  // The first " 1\n" is the end of the heading, as that is the first line; only the version digit
  // changes.
  bytes.replace(bytes.find(" 1\n"), 3, " 2\n");
  EXPECT_FALSE(ParseFontLookupRecord(bytes));
}

}  // namespace
}  // namespace glyph::linux_host
