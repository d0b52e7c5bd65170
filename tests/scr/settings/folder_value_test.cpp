/*
 * Sends folder names through EncodeFolderValue and back through DecodeFolderValue, with a fake
 * code page 932 between them. Names the page can hold must be stored in its bytes, and the others
 * in a marked form that still reads back whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "scr/settings/settings.h"
#include "support/fake_ansi_code_page.h"

namespace glyph {
namespace {

using testing::FakeAnsiCodePage;

TEST(FolderValueTest, AFolderTheCodePageHoldsIsStoredInTheCodePage) {
  const FakeAnsiCodePage codePage;
  // The second folder ends in 95 5C, one character whose second byte equals a backslash and must
  // not be taken for a separator.
  const struct {
    std::u16string folder;
    std::string value;
  } cases[] = {
      {u"C:\\Pictures", "C:\\Pictures"},
      {u"D:\\写真\\表", "D:\\\x8E\xCA\x90\x5E\\\x95\x5C"},
      {u"\\\\server\\画像", "\\\\server\\\x89\xE6\x91\x9C"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeFolderValue(codePage, c.folder), c.value);
    EXPECT_EQ(DecodeFolderValue(codePage, c.value), c.folder);
  }
}

TEST(FolderValueTest, AFolderTheCodePageCannotHoldReadsBackWhole) {
  const FakeAnsiCodePage codePage;
  const std::u16string cases[] = {
      u"C:\\사진",            // Hangul: not in code page 932
      u"C:\\写真\\Ölbilder",  // held in part only
      u"C:\\\U0001F5BC",      // beyond the basic plane
  };
  for (const std::u16string& folder : cases) {
    const std::string value = EncodeFolderValue(codePage, folder);
    // These three bytes are the UTF-8 byte-order mark, which sets this form apart from plain code
    // page text.
    EXPECT_EQ(value.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(DecodeFolderValue(codePage, value), folder);
  }
}

}  // namespace
}  // namespace glyph
