#pragma once
// What every AnsiCodePage promises (platform/codepage.h), run against each
// implementation; CodePage932Contract adds what code page 932 holds, for
// the implementations that are it. A subject makes the code page:
//   static std::unique_ptr<AnsiCodePage> Make();
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/codepage.h"

namespace glyph::testing {

template <typename Subject>
class CodePageContract : public ::testing::Test {
 protected:
  std::unique_ptr<AnsiCodePage> codePage_ = Subject::Make();
};

TYPED_TEST_SUITE_P(CodePageContract);

TYPED_TEST_P(CodePageContract, AsciiIsItsOwnBytesBothWaysAndLossless) {
  std::u16string ascii;
  std::string bytes;
  for (char c = 0x20; c < 0x7F; ++c) {
    ascii.push_back(static_cast<char16_t>(c));
    bytes.push_back(c);
  }
  ascii += u"\r\n\t";
  bytes += "\r\n\t";
  bool lossless = false;
  EXPECT_EQ(this->codePage_->Encode(ascii, &lossless), bytes);
  EXPECT_TRUE(lossless);
  EXPECT_EQ(this->codePage_->Decode(bytes), ascii);
}

TYPED_TEST_P(CodePageContract, EmptyTextIsEmptyAndLossless) {
  bool lossless = false;
  EXPECT_EQ(this->codePage_->Encode(u"", &lossless), "");
  EXPECT_TRUE(lossless);
  EXPECT_EQ(this->codePage_->Decode(""), u"");
}

TYPED_TEST_P(CodePageContract, ACharacterWithoutAFormIsReplacedAndReportedLost) {
  // Hangul has a form in neither code page 932 nor the Western ones.
  bool lossless = true;
  const std::string bytes = this->codePage_->Encode(u"C:\\사진\\a", &lossless);
  EXPECT_FALSE(lossless);
  EXPECT_EQ(bytes.substr(0, 3), "C:\\");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\\a");
  EXPECT_NE(this->codePage_->Decode(bytes), u"C:\\사진\\a");
}

REGISTER_TYPED_TEST_SUITE_P(CodePageContract, AsciiIsItsOwnBytesBothWaysAndLossless,
                            EmptyTextIsEmptyAndLossless,
                            ACharacterWithoutAFormIsReplacedAndReportedLost);

template <typename Subject>
class CodePage932Contract : public CodePageContract<Subject> {};

TYPED_TEST_SUITE_P(CodePage932Contract);

TYPED_TEST_P(CodePage932Contract, JapaneseTextGoesBothWaysAndLossless) {
  // Double-byte kanji and kana, and a single-byte half-width kana.
  const std::u16string text = u"D:\\画像の写真\\アﾌ.jpg";
  const std::string bytes = "D:\\\x89\xE6\x91\x9C\x82\xCC\x8E\xCA\x90\x5E\\\x83\x41\xCC.jpg";
  bool lossless = false;
  EXPECT_EQ(this->codePage_->Encode(text, &lossless), bytes);
  EXPECT_TRUE(lossless);
  EXPECT_EQ(this->codePage_->Decode(bytes), text);
}

REGISTER_TYPED_TEST_SUITE_P(CodePage932Contract, JapaneseTextGoesBothWaysAndLossless);

}  // namespace glyph::testing
