#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "scr/settings/profile_file.h"

namespace glyph {
namespace {

using namespace std::string_literals;

std::optional<std::string> Rewrite(const std::string& before, std::string_view section,
                                   std::string_view key, std::string_view value) {
  std::istringstream in(before);
  std::ostringstream out;
  if (!RewriteProfile(in, out, section, key, value)) return std::nullopt;
  return out.str();
}

struct RewriteCase {
  const char* what;
  std::string before;
  std::string key;
  std::string value;
  std::string after;
};

TEST(ProfileRewriteTest, ChangesOnlyTheKeyAndKeepsEveryOtherByte) {
  const RewriteCase cases[] = {
      {"empty file", "", "key", "v", "[S]\r\nkey=v\r\n"},
      {"value replaced in place",
       "; top\r\n[A]\r\nkey=a\r\n[S]\r\nx=1\r\nkey=old\r\ny=2\r\n\r\n[B]\r\nkey=b\r\n", "key",
       " 5", "; top\r\n[A]\r\nkey=a\r\n[S]\r\nx=1\r\nkey= 5\r\ny=2\r\n\r\n[B]\r\nkey=b\r\n"},
      {"LF line kept LF", "[S]\nkey=old\nz=1\n", "key", "new", "[S]\nkey=new\nz=1\n"},
      {"spelling before = kept", "[s]\n  KEY = old  \n", "key", "new", "[s]\n  KEY =new\n"},
      {"last line without break", "[S]\r\nkey=old", "key", "new", "[S]\r\nkey=new"},
      {"final CR kept", "[S]\r\nkey=old\r", "key", "new", "[S]\r\nkey=new\r"},
      {"key without = gets one", "[S]\r\nkey\r\n", "key", "v", "[S]\r\nkey=v\r\n"},
      {"new key after the last key, before the next section",
       "[S]\r\na=1\r\n\r\n[T]\r\nb=2\r\n", "key", "v",
       "[S]\r\na=1\r\nkey=v\r\n\r\n[T]\r\nb=2\r\n"},
      {"new key before trailing comments", "[S]\r\na=1\r\n; about T\r\n[T]\r\n", "key", "v",
       "[S]\r\na=1\r\nkey=v\r\n; about T\r\n[T]\r\n"},
      {"new key under a bare header", "[S]\r\n[T]\r\n", "key", "v", "[S]\r\nkey=v\r\n[T]\r\n"},
      {"new key after a line without break", "[S]\r\na=1", "key", "v",
       "[S]\r\na=1\r\nkey=v\r\n"},
      {"new key in the first of two equal sections", "[S]\na=1\n[S]\nkey=2\n", "key", "v",
       "[S]\na=1\nkey=v\r\n[S]\nkey=2\n"},
      {"new section at the end", "[A]\nx=1\n", "key", "v", "[A]\nx=1\n[S]\r\nkey=v\r\n"},
      {"new section after a line without break", "x=1", "key", "v",
       "x=1\r\n[S]\r\nkey=v\r\n"},
      {"binary junk and NUL kept", "\0\xFF\n[S]\nkey=a\0b\n\0tail\xFE"s, "key", "v",
       "\0\xFF\n[S]\nkey=v\n\0tail\xFE"s},
  };
  for (const RewriteCase& c : cases) {
    EXPECT_EQ(Rewrite(c.before, "S", c.key, c.value), std::optional<std::string>(c.after))
        << c.what;
  }
}

TEST(ProfileRewriteTest, ALongLineIsCopiedWholeAndALongValueReplacedWhole) {
  const std::string megabyte(1024 * 1024, 'x');
  EXPECT_EQ(Rewrite("; " + megabyte + "\n[S]\nkey=" + megabyte + "\nz=" + megabyte + "\n", "S",
                    "key", "v"),
            "; " + megabyte + "\n[S]\nkey=v\nz=" + megabyte + "\n");
}

TEST(ProfileRewriteTest, RefusesWhatCouldNotBeReadBack) {
  const struct {
    const char* what;
    std::string section;
    std::string key;
    std::string value;
  } cases[] = {
      {"empty section", " ", "key", "v"},
      {"empty key", "S", "", "v"},
      {"= in the key", "S", "a=b", "v"},
      {"key like a section", "S", "[key]", "v"},
      {"key like a comment", "S", ";key", "v"},
      {"line break in the value", "S", "key", "a\r\nb=c"},
      {"line break in the section", "S]\n[T", "key", "v"},
      {"NUL in the value", "S", "key", "a\0b"s},
      {"value in quotes", "S", "key", " \"a\" "},
      {"value in single quotes", "S", "key", "''"},
      {"lone lead byte ending the section", "S\x81", "key", "v"},
      {"value beyond the bound", "S", "key", std::string(kMaxProfileValueBytes + 1, 'v')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rewrite("[S]\nkey=old\n", c.section, c.key, c.value), std::nullopt) << c.what;
  }
  EXPECT_TRUE(Rewrite("", "S", "key", std::string(kMaxProfileValueBytes, 'v')).has_value());
  EXPECT_TRUE(Rewrite("", "S", "key", "\"a").has_value());
}

// A value that would no longer fit the head after the old spelling gets
// the line written afresh, so that it still reads back whole.
TEST(ProfileRewriteTest, ALongSpellingBeforeTheValueMakesWayForALongValue) {
  const std::string before = "[S]\n          key=old\n";
  const auto rewrite = [&](std::string_view value) {
    std::istringstream in(before);
    std::ostringstream out;
    EXPECT_TRUE(RewriteProfile(in, out, "S", "key", value, 16));
    return out.str();
  };
  EXPECT_EQ(rewrite("ab"), "[S]\n          key=ab\n");
  EXPECT_EQ(rewrite("abc"), "[S]\nkey=abc\n");
  std::istringstream in(rewrite("abcdefghijkl"));
  EXPECT_EQ(ReadProfileValue(in, "S", "key", 16), "abcdefghijkl");
}

TEST(ProfileRewriteTest, AKeyLineBeyondTheHeadIsRefused) {
  const std::string value(kMaxProfileValueBytes, 'v');
  EXPECT_TRUE(IsStorableProfileEntry("S", std::string(4000, 'k'), value));
  EXPECT_FALSE(IsStorableProfileEntry("S", std::string(5000, 'k'), value));
  EXPECT_FALSE(IsStorableProfileEntry(std::string(kProfileLineHeadBytes, 's'), "k", "v"));
}

// An output that fails after some bytes, as a full disk does.
class FullDisk : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(ProfileRewriteTest, AFailingOutputIsReported) {
  std::istringstream in("[S]\nkey=old\n");
  FullDisk disk;
  std::ostream out(&disk);
  EXPECT_FALSE(RewriteProfile(in, out, "S", "key", "new"));
}

}  // namespace
}  // namespace glyph
