#include "scr/startup/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace glyph {
namespace {

struct ModeCase {
  std::u16string arguments;
  char16_t mode;
};

TEST(ModeLetter, IsTheSecondCharacterUpperCased) {
  const ModeCase cases[] = {
      {u"", 0},          {u"s", 0},         {u"/s", u'S'},      {u"/S", u'S'},
      {u"-s", u'S'},     {u"xs", u'S'},     {u"/p 330", u'P'},  {u"/P:330", u'P'},
      {u"/c:770", u'C'}, {u"/a", u'A'},     {u"/x", u'X'},      {u" s", u'S'},
      {u"/ｓ", u'ｓ'},    {u"/1", u'1'},
  };
  for (const ModeCase& c : cases) {
    EXPECT_EQ(ModeLetter(c.arguments), c.mode) << "arguments of length " << c.arguments.size();
  }
}

struct HandleCase {
  const char* label;
  std::u16string arguments;
  std::optional<std::int32_t> handle;
};

TEST(PreviewHostHandle, ReadsTheNumberFromTheFourthCharacter) {
  const HandleCase cases[] = {
      {"blank separator", u"/p 330", 330},
      {"colon separator", u"/p:330", 330},
      {"no separator loses a digit", u"/p330", 30},
      {"blanks inside the number", u"/p 3 3\t0\n", 330},
      {"blanks before the number", u"/p    12", 12},
      {"reading stops at a letter", u"/p 12ab7", 12},
      {"reading stops at a second point", u"/p 12.4.9", 12},
      {"plus sign", u"/p +77", 77},
      {"minus sign", u"/p -77", -77},
      {"fraction below a half", u"/p 10.49", 10},
      {"fraction above a half", u"/p 10.51", 11},
      {"half rounds to even, down", u"/p 10.5", 10},
      {"half rounds to even, up", u"/p 11.5", 12},
      {"just over a half", u"/p 10.5000001", 11},
      {"negative half to even", u"/p -11.5", -12},
      {"largest signed", u"/p 2147483647", 2147483647},
      {"smallest signed", u"/p -2147483648", std::numeric_limits<std::int32_t>::min()},
      {"unsigned form of a handle", u"/p 4294967295", -1},
      {"unsigned form, high bit", u"/p 2147483648", std::numeric_limits<std::int32_t>::min()},
      {"beyond 32 bits", u"/p 4294967296", std::nullopt},
      {"below the smallest", u"/p -2147483649", std::nullopt},
      {"very long number", u"/p 99999999999999999999999999", std::nullopt},
      {"no digits", u"/p abc", std::nullopt},
      {"nothing after the letter", u"/p", std::nullopt},
      {"only a blank after the letter", u"/p ", std::nullopt},
      {"zero", u"/p 0", std::nullopt},
      {"rounds to zero", u"/p 0.4", std::nullopt},
      {"a sign alone", u"/p -", std::nullopt},
      {"hexadecimal is not read", u"/p &H1A", std::nullopt},
      {"exponent is not read", u"/p 5e3", 5},
  };
  for (const HandleCase& c : cases) {
    EXPECT_EQ(PreviewHostHandle(c.arguments), c.handle) << c.label;
  }
}

}  // namespace
}  // namespace glyph
