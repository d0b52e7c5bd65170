#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/utf.h"
#include "scr/settings/settings.h"
#include "scr/settings/unicode_text.h"
#include "support/fake_process.h"
#include "support/temp_folder.h"

namespace glyph {
namespace {

using testing::FakeProcessInfo;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Code page 932 for ASCII, half-width katakana and the other characters of
// the key names and of these tests; anything else has no form.
class KeyNamesCodePage final : public AnsiCodePage {
 public:
  std::string Encode(std::u16string_view text, bool* lossless) const override {
    *lossless = true;
    std::string out;
    for (const char16_t c : text) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c >= 0xFF61 && c <= 0xFF9F) {
        out.push_back(static_cast<char>(c - 0xFF61 + 0xA1));
      } else if (const Entry* entry = Find(c)) {
        out += entry->bytes;
      } else {
        out.push_back('?');
        *lossless = false;
      }
    }
    return out;
  }
  std::u16string Decode(std::string_view bytes) const override {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b < 0x80) {
        out.push_back(b);
      } else if (b >= 0xA1 && b <= 0xDF) {
        out.push_back(static_cast<char16_t>(b - 0xA1 + 0xFF61));
      } else if (const Entry* entry = Find(bytes.substr(i, 2))) {
        out.push_back(entry->character);
        ++i;
      } else {
        out.push_back(u'\xFFFD');
      }
    }
    return out;
  }

 private:
  struct Entry {
    char16_t character;
    std::string_view bytes;
  };
  static constexpr Entry kTable[] = {
      {u'画', "\x89\xE6"}, {u'像', "\x91\x9C"}, {u'回', "\x89\xF1"}, {u'数', "\x90\x94"},
      {u'速', "\x91\xAC"}, {u'さ', "\x82\xB3"}, {u'の', "\x82\xCC"}, {u'種', "\x8E\xED"},
      {u'類', "\x97\xDE"}, {u'写', "\x8E\xCA"}, {u'真', "\x90\x5E"}, {u'表', "\x95\x5C"},
      {u'ぁ', "\x82\x9F"},
  };
  static const Entry* Find(char16_t c) {
    for (const Entry& entry : kTable) {
      if (entry.character == c) return &entry;
    }
    return nullptr;
  }
  static const Entry* Find(std::string_view bytes) {
    for (const Entry& entry : kTable) {
      if (entry.bytes == bytes) return &entry;
    }
    return nullptr;
  }
};

struct UnicodeForm {
  const char* name;
  TextEncoding encoding;
};

// The file's bytes for a text: its mark, then the text in the encoding. A
// lone surrogate goes into a UTF-16 file as it is.
std::string FileBytes(TextEncoding encoding, std::u16string_view text) {
  std::string bytes(TextEncodingMark(encoding));
  if (encoding == TextEncoding::kUtf8) return bytes + Utf16ToUtf8(text);
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    if (encoding == TextEncoding::kUtf16Le) {
      bytes += {low, high};
    } else {
      bytes += {high, low};
    }
  }
  return bytes;
}

class UnicodeSettingsFileTest : public ::testing::TestWithParam<UnicodeForm> {
 protected:
  std::u16string file() const { return SettingsFilePath(FakeProcessInfo(folder_.text())); }
  std::filesystem::path native() const { return folder_.path() / "Glyphorama.ini"; }
  void WriteText(std::u16string_view text) const { WriteBytes(native(), Bytes(text)); }
  std::string Bytes(std::u16string_view text) const {
    return FileBytes(GetParam().encoding, text);
  }
  std::string Read(std::string_view key, std::string_view section = kSectionName) const {
    return ReadIniValue(section, key, file(), codePage_);
  }
  bool Write(std::string_view key, std::string_view value) const {
    return WriteIniValue(kSectionName, key, value, file(), codePage_);
  }

  TempFolder folder_;
  KeyNamesCodePage codePage_;
};

constexpr std::u16string_view kSettingsText =
    u"; 設定 — 사진 😀\r\n"
    u"[Section]\r\n"
    u"画像ﾁｪﾝｼﾞ= 1\r\n"
    u"ﾌｪｰﾄﾞｲﾝｱｳﾄ回数=7\r\n"
    u"ﾌｪｰﾄﾞｲﾝｱｳﾄ速さ= 250\r\n"
    u"画像のﾌｫﾙﾀﾞ=D:\\写真\\表\r\n"
    u"画像種類_2=0\r\n";

TEST_P(UnicodeSettingsFileTest, EveryKeyReadsAsFromTheCodePageFile) {
  WriteText(kSettingsText);
  EXPECT_EQ(Read(kKeyChangeMode), "1");
  EXPECT_EQ(Read(kKeyFadeCount), "7");
  EXPECT_EQ(Read(kKeyFadeSpeed), "250");
  EXPECT_EQ(Read(kKeyImageFolder), "D:\\\x8E\xCA\x90\x5E\\\x95\x5C");
  EXPECT_EQ(Read(KindKey(2)), "0");
  EXPECT_EQ(Read(KindKey(0)), "");
  // Names compare without ASCII case here too.
  EXPECT_EQ(Read(kKeyFadeCount, "SECTION"), "7");
}

TEST_P(UnicodeSettingsFileTest, AFolderTheCodePageCannotHoldArrivesWhole) {
  WriteText(u"[Section]\r\n画像のﾌｫﾙﾀﾞ=C:\\사진\\😀\r\n");
  EXPECT_EQ(DecodeFolderValue(codePage_, Read(kKeyImageFolder)), u"C:\\사진\\😀");
}

// The last byte of "ぁ" in UTF-8 is a lead byte of code page 932: read as
// code page 932, it would swallow the "]" after it.
TEST_P(UnicodeSettingsFileTest, ASectionNameEndingInALeadByteOfTheCodePageIsFound) {
  WriteText(u"[ぁ]\r\nk=v\r\n");
  EXPECT_EQ(Read("k", "\x82\x9F"), "v");
}

TEST_P(UnicodeSettingsFileTest, AValueIsReplacedInPlaceAndEveryOtherCharacterKept) {
  WriteText(kSettingsText);
  ASSERT_TRUE(Write(kKeyFadeCount, NumberText(5)));
  std::u16string after(kSettingsText);
  after.replace(after.find(u"=7"), 2, u"= 5");
  EXPECT_EQ(ReadBytes(native()), Bytes(after));
  EXPECT_EQ(Read(kKeyFadeCount), "5");
}

TEST_P(UnicodeSettingsFileTest, NewKeysAndSectionsAreWrittenInTheFilesEncoding) {
  WriteText(u"[Section]\r\n画像ﾁｪﾝｼﾞ= 0");
  ASSERT_TRUE(Write(KindKey(3), NumberText(1)));
  ASSERT_TRUE(WriteIniValue("Other", "k", "v", file(), codePage_));
  EXPECT_EQ(ReadBytes(native()),
            Bytes(u"[Section]\r\n画像ﾁｪﾝｼﾞ= 0\r\n画像種類_3= 1\r\n[Other]\r\nk=v\r\n"));
}

TEST_P(UnicodeSettingsFileTest, AFolderBeyondTheCodePageIsStoredAsPlainText) {
  WriteText(u"[Section]\r\n");
  const std::u16string folder = u"C:\\사진";
  ASSERT_TRUE(Write(kKeyImageFolder, EncodeFolderValue(codePage_, folder)));
  EXPECT_EQ(ReadBytes(native()), Bytes(u"[Section]\r\n画像のﾌｫﾙﾀﾞ=C:\\사진\r\n"));
  EXPECT_EQ(DecodeFolderValue(codePage_, Read(kKeyImageFolder)), folder);
}

// Long lines put characters across every boundary of the chunks in which
// the file is read and written.
TEST_P(UnicodeSettingsFileTest, CharactersAcrossTheReadingChunksAreKept) {
  std::u16string text = u";";
  for (int i = 0; i < 50000; ++i) text += i % 3 == 0 ? u"😀" : i % 3 == 1 ? u"表" : u"a";
  text += u"\r\n[Section]\r\nﾌｪｰﾄﾞｲﾝｱｳﾄ回数= 3\r\n;";
  text += text.substr(1, 70000);
  WriteText(text);
  EXPECT_EQ(Read(kKeyFadeCount), "3");
  ASSERT_TRUE(Write(kKeyFadeCount, NumberText(4)));
  text.replace(text.find(u"= 3"), 3, u"= 4");
  EXPECT_EQ(ReadBytes(native()), Bytes(text));
}

INSTANTIATE_TEST_SUITE_P(Encodings, UnicodeSettingsFileTest,
                         ::testing::Values(UnicodeForm{"Utf8", TextEncoding::kUtf8},
                                           UnicodeForm{"Utf16Le", TextEncoding::kUtf16Le},
                                           UnicodeForm{"Utf16Be", TextEncoding::kUtf16Be}),
                         [](const auto& info) { return std::string(info.param.name); });

class Utf16SettingsFileTest : public UnicodeSettingsFileTest {};

// What is no text in a UTF-16 file still comes back as it was.
TEST_P(Utf16SettingsFileTest, LoneSurrogatesAndAnOddLastByteAreKept) {
  std::u16string text = u"; \xD800 x \xDC00\xDBFF\r\n[Section]\r\nk=old\r\n";
  WriteBytes(native(), Bytes(text) + "\x41");
  ASSERT_TRUE(Write("k", "new"));
  text.replace(text.find(u"old"), 3, u"new");
  EXPECT_EQ(ReadBytes(native()), Bytes(text) + "\x41");
}

INSTANTIATE_TEST_SUITE_P(Encodings, Utf16SettingsFileTest,
                         ::testing::Values(UnicodeForm{"Utf16Le", TextEncoding::kUtf16Le},
                                           UnicodeForm{"Utf16Be", TextEncoding::kUtf16Be}),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes that only look like a mark, and files too short to hold one.
TEST(TextEncodingOf, TellsTheEncodingByTheMarkAlone) {
  struct Case {
    std::string_view start;
    TextEncoding encoding;
  };
  const Case cases[] = {
      {"", TextEncoding::kCodePage},
      {"[Se", TextEncoding::kCodePage},
      {"\xEF\xBB", TextEncoding::kCodePage},
      {"\xEF\xBB\xBF", TextEncoding::kUtf8},
      {"\xFF\xFE", TextEncoding::kUtf16Le},
      {"\xFF\xFE[", TextEncoding::kUtf16Le},
      {"\xFE\xFF", TextEncoding::kUtf16Be},
      {"\xFF", TextEncoding::kCodePage},
      // Code page 932: "\x89\xE6" is a character, never a mark.
      {"\x89\xE6\x91", TextEncoding::kCodePage},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextEncodingOf(c.start), c.encoding) << ::testing::PrintToString(c.start);
  }
}

// A file written by the writer reads back through the reader as the same
// text; a cut or stray byte in the text becomes U+FFFD.
TEST(UnicodeTextWriter, BytesThatAreNoCharacterBecomeTheReplacement) {
  std::ostringstream file;
  UnicodeTextWriter writer(*file.rdbuf(), TextEncoding::kUtf16Le);
  std::ostream out(&writer);
  out << "a\xFF" << "b\xE8\xA1" << "c\xE8";
  ASSERT_TRUE(writer.Finish());
  EXPECT_EQ(file.str(), FileBytes(TextEncoding::kUtf16Le, u"a\xFFFD" u"b\xFFFD\xFFFD" u"c\xFFFD")
                            .substr(2));
}

}  // namespace
}  // namespace glyph
