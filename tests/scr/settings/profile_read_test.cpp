/*
 * Checks the reading side of the ini files at two levels. ReadProfileValue looks up a key in a
 * section of a stream and returns its value or nothing, and the table tests go through it with
 * small texts. LineReader, tested directly at the end, splits a stream into lines and gives each
 * line's offsets and a head of limited length. That limit is what keeps very long lines cheap, and
 * it also decides how much of a value can be returned.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "scr/settings/line_reader.h"
#include "scr/settings/profile_file.h"

namespace glyph {
namespace {

using namespace std::string_literals;

// Builds a new stream for each call, so a look-up starts at the beginning of the text whatever an
// earlier one consumed.
std::optional<std::string> Read(const std::string& text, std::string_view section,
                                std::string_view key) {
  std::istringstream in(text);
  return ReadProfileValue(in, section, key);
}

struct ReadCase {
  const char* what;
  std::string text;
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

void ExpectReads(const ReadCase& c) {
  EXPECT_EQ(Read(c.text, c.section, c.key), c.value) << c.what;
}

TEST(ProfileReadTest, FindsTheKeyOfTheSection) {
  // Blanks are trimmed before the quotes are taken off, so quotes protect the blanks inside them:
  // = " 3 " gives 3 with a blank on each side. Texts with a NUL need the s suffix, since a plain
  // literal would end there.
  const ReadCase cases[] = {
      {"CR LF", "[S]\r\nkey=value\r\n", "S", "key", "value"},
      {"LF", "[S]\nkey=value\n", "S", "key", "value"},
      {"no final line break", "[S]\nkey=value", "S", "key", "value"},
      {"final CR only", "[S]\r\nkey=value\r", "S", "key", "value"},
      {"empty value", "[S]\nkey=\n", "S", "key", ""},
      {"value with = in it", "[S]\nkey=a=b\n", "S", "key", "a=b"},
      {"blanks around names and value", "  [ S ]  \n\t key \t=  a b  \n", "S", "key", "a b"},
      {"names without ASCII case", "[SeCtIoN]\nKEY=v\n", "section", "Key", "v"},
      {"text after the ] ignored", "[S] junk\nkey=v\n", "S", "key", "v"},
      {"blank and comment lines between", "[S]\n\n; note\nkey=v\n", "S", "key", "v"},
      {"other sections around", "[A]\nkey=a\n[S]\nkey=s\n[B]\nkey=b\n", "S", "key", "s"},
      {"first of two equal keys", "[S]\nkey=1\nkey=2\n", "S", "key", "1"},
      {"first of two equal sections", "[S]\nkey=1\n[S]\nkey=2\n", "S", "key", "1"},
      {"value ends at NUL", "[S]\nkey=ab \0cd\n"s, "S", "key", "ab"},
      {"enclosing quotes taken off", "[S]\nkey= \" 3 \" \n", "S", "key", " 3 "},
      {"enclosing single quotes taken off", "[S]\nkey='a'\n", "S", "key", "a"},
      {"empty quotes", "[S]\nkey=''\n", "S", "key", ""},
      {"unequal quotes kept", "[S]\nkey=\"a'\n", "S", "key", "\"a'"},
      {"one quote kept", "[S]\nkey=\"\n", "S", "key", "\""},
      {"inner quotes kept", "[S]\nkey=a \"b\" c\n", "S", "key", "a \"b\" c"},
      {"NUL and binary junk before", "\0\xFF\xFE\x01junk\n\0\0\n[S]\nkey=v\n"s, "S", "key", "v"},
      {"code page 932 names", "[\x89\xE6]\n\x91\x9C=\x95\x5C\n", "\x89\xE6", "\x91\x9C",
       "\x95\x5C"},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(ProfileReadTest, MissingSectionOrKeyGivesNothing) {
  // The first match decides, even when it yields nothing: a later section of the same name is not
  // searched, and a key line without "=" hides a complete one below it. Names are compared by code
  // page 932 characters, so the second byte of a pair is neither folded as a letter nor read as a
  // bracket.
  const ReadCase cases[] = {
      {"empty text", "", "S", "key", std::nullopt},
      {"no such section", "[A]\nkey=v\n", "S", "key", std::nullopt},
      {"no such key", "[S]\nother=v\n", "S", "key", std::nullopt},
      {"key before any section", "key=v\n[S]\n", "S", "key", std::nullopt},
      {"key only in a later equal section", "[S]\na=1\n[S]\nkey=2\n", "S", "key", std::nullopt},
      {"key without =", "[S]\nkey\n", "S", "key", std::nullopt},
      {"key without = hides a later one", "[S]\nkey\nkey=v\n", "S", "key", std::nullopt},
      {"commented key", "[S]\n;key=v\n", "S", "key", std::nullopt},
      {"key a prefix of the name", "[S]\nkeys=v\n", "S", "key", std::nullopt},
      {"section without ]", "[S\nkey=v\n", "S", "key", std::nullopt},
      // 83 41 and 83 61 are two katakana: the 41/61 trail bytes are no letters.
      {"trail byte not case-folded", "[S]\n\x83\x41=v\n", "S", "\x83\x61", std::nullopt},
      // 81 5D is one character: no "]" closes this header.
      {"] as a trail byte", "[\x81]\nkey=v\n", "\x81", "key", std::nullopt},
      {"CR alone is no line break", "[S]\rkey=v\r", "S", "key", std::nullopt},
  };
  for (const ReadCase& c : cases) ExpectReads(c);
}

TEST(ProfileReadTest, LongLinesCostBoundedMemoryAndLongValuesReadWhole) {
  // 100 KiB stays below the line limit and must come back whole; the 1 MiB filler lies above it
  // and gets cut. The filler stands both before the section and inside it, so neither search may
  // be disturbed by a cut line.
  const std::string longValue(100 * 1024, 'x');
  const std::string megabyte(1024 * 1024, '\xA0');
  EXPECT_EQ(Read(megabyte + "\n[S]\n" + megabyte + "\nkey=" + longValue + "\n", "S", "key"),
            longValue);
  // A line beyond the bound arrives cut to the bound.
  const std::optional<std::string> cut = Read("[S]\nkey=" + megabyte + "\n", "S", "key");
  ASSERT_TRUE(cut.has_value());
  // The limit applies to the whole line, and "key=" uses up 4 of the bytes kept.
  EXPECT_EQ(cut->size(), kProfileLineHeadBytes - 4);
  EXPECT_EQ(*cut, megabyte.substr(0, cut->size()));
  // A key whose name is not read whole is no key.
  EXPECT_EQ(Read("[S]\n" + megabyte + "key\n", "S", megabyte + "key"), std::nullopt);
}

// Lines whose break falls on the reader's 64 KiB chunk boundary.
TEST(LineReaderTest, OffsetsAcrossChunkBoundaries) {
  // Has to equal the block size the reader uses. If that changes, these lines no longer break at a
  // block's edge and the cases lose their point, though they may still pass.
  const std::size_t chunk = 64 * 1024;
  // In the first case the CR is byte 65535, the last of the first block, and the LF is byte 65536,
  // so the reader must hold back the CR until it sees the next block.
  const struct {
    const char* what;
    std::string first;  // the first line, break included
  } cases[] = {
      {"CR last in chunk, LF first in next", std::string(chunk - 1, 'a') + "\r\n"},
      {"LF first in next chunk", std::string(chunk, 'a') + "\n"},
      {"LF last in chunk", std::string(chunk - 1, 'a') + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.first + "b\r\nc");
    // With a limit of 16 the first line is cut, yet its offsets must still count the full length.
    LineReader reader(in, 16);
    const std::size_t content = c.first.find_first_of("\r\n");
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.line().start, 0u);
    // contentEnd stops before the line break and `end` lies after it, so for the first case they
    // are 65535 and 65537.
    EXPECT_EQ(reader.line().contentEnd, content);
    EXPECT_EQ(reader.line().end, c.first.size());
    EXPECT_TRUE(reader.line().cut);
    EXPECT_EQ(reader.line().head, std::string(16, 'a'));
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.line().head, "b");
    // The second line starts where the first one ended, and "b" is one byte long.
    EXPECT_EQ(reader.line().contentEnd, c.first.size() + 1);
    EXPECT_TRUE(reader.line().terminated);
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.line().head, "c");
    EXPECT_FALSE(reader.line().terminated);
    // "b", CR, LF and "c" add 4 bytes after the first line. Without a final break, `end` is the
    // end of the text.
    EXPECT_EQ(reader.line().end, c.first.size() + 4);
    EXPECT_FALSE(reader.Next());
    // Next() returns false at the plain end of the text as well, so failed() is what tells that
    // end from a read error.
    EXPECT_FALSE(reader.failed());
  }
}

TEST(LineReaderTest, ALineOfExactlyTheLimitIsNotCut) {
  // The limit counts content without the break: "abcd" fits a limit of 4 although CR LF follows,
  // while "abcde" loses its last letter. Both heads are equal, so only `cut` tells them apart.
  std::istringstream in("abcd\r\nabcde\n");
  LineReader reader(in, 4);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.line().head, "abcd");
  EXPECT_FALSE(reader.line().cut);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.line().head, "abcd");
  EXPECT_TRUE(reader.line().cut);
}

}  // namespace
}  // namespace glyph
