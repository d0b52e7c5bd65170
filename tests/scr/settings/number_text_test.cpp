/*
 * Checks how settings numbers are written and read. NumberText puts a blank or a minus sign before
 * the digits; ReadSettingNumber takes a plain decimal text, rounds it down and returns it as 16
 * bits, or returns nothing. What the first writes, the second must read back.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "scr/settings/number_text.h"
#include "scr/settings/settings.h"

namespace glyph {
namespace {

TEST(NumberTextTest, BlankBeforeZeroAndPositiveMinusBeforeNegative) {
  const struct {
    long value;
    std::string text;
  } cases[] = {
      {0, " 0"}, {3, " 3"}, {1000, " 1000"}, {32767, " 32767"}, {-1, "-1"}, {-32768, "-32768"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.value), c.text) << c.value;
  }
}

TEST(ReadSettingNumberTest, AcceptedFormsAreFlooredIntoRange) {
  // Rounding comes before the range check: 32767.99 goes down to 32767 and fits, while -32768.5,
  // among the rejected texts below, goes down to -32769 and does not.
  const struct {
    std::string text;
    std::int16_t number;
  } cases[] = {
      {"3", 3},          {" 3", 3},           {"3 ", 3},         {"\t3\t", 3},
      {"+3", 3},         {"-3", -3},          {"0", 0},          {"-0", 0},
      {"2.7", 2},        {"-0.5", -1},        {"-2.0", -2},      {"-2.000001", -3},
      {".5", 0},         {"-.5", -1},         {"5.", 5},         {"007", 7},
      {"32767", 32767},  {"32767.99", 32767}, {"-32768", -32768}, {"-32767.5", -32768},
      {"000000000000000000000000000012", 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadSettingNumber(c.text), std::optional<std::int16_t>(c.number)) << c.text;
  }
}

TEST(ReadSettingNumberTest, RejectsOtherFormsAndNumbersOutOfRange) {
  using namespace std::string_literals;
  // The last text is split so that the 4 is not read as part of the octal escape, and the s suffix
  // keeps the NUL, giving three characters.
  const std::string cases[] = {
      "",     " ",      "abc",  "3a",       "a3",    "1e3",   "0x10", "&H10",
      "1,000", "1 000", "- 3",  "3-",       "--3",   "+-3",   "+",    "-",
      ".",    "-.",     "1..2", "1.2.3",    "３",    "32768", "40000", "-32769",
      "-32768.5", "99999999999999999999999", "3\0" "4"s,
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(ReadSettingNumber(text), std::nullopt) << text;
  }
}

TEST(ReadSettingNumberTest, ReadsEveryNumberTextBack) {
  // Steps of 97 sample the range from -32768 to 32707 without trying all 65536 values.
  for (long value = -32768; value <= 32767; value += 97) {
    EXPECT_EQ(ReadSettingNumber(NumberText(value)), std::optional<std::int16_t>(value)) << value;
  }
}

}  // namespace
}  // namespace glyph
