// What "設定" writes: the eight keys in order, as the file's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "scr/dialog/saved_settings.h"
#include "base/utf.h"
#include "scr/dialog/fake_host.h"

namespace glyph::dialog {
namespace {

// The key names in code page 932.
constexpr std::string_view kChangeMode = "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE";
constexpr std::string_view kFadeCount = "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x89\xF1\x90\x94";
constexpr std::string_view kFadeSpeed = "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x91\xAC\x82\xB3";
constexpr std::string_view kFolder = "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE";
// The digit is the kind's index as a character: Kind('3') is the key that holds kindEnabled[3].
std::string Kind(char digit) { return std::string("\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F") + digit; }

// The four numbers 1, 4, 301 and the kinds 1, 0, 1, 2 differ enough that swapping two neighbouring
// entries shows up in the expected list.
SavedValues Values() {
  SavedValues values;
  values.changeMode = 1;
  values.fadeCount = 4;
  values.fadeSpeed = 301;
  values.folder = u"C:\\Pics";
  values.kindEnabled = {1, 0, 1, 2};
  return values;
}

// Numbers are written with a blank where a minus sign would stand, so 301 becomes " 301". The
// folder is text and gets no blank.
TEST(SavedSettings, EightKeysInOrderWithNumberText) {
  testing::FakeAnsiCodePage codePage;
  const std::vector<SavedEntry> expected = {
      {std::string(kChangeMode), " 1"}, {std::string(kFadeCount), " 4"},
      {std::string(kFadeSpeed), " 301"}, {std::string(kFolder), "C:\\Pics"},
      {Kind('0'), " 1"}, {Kind('1'), " 0"}, {Kind('2'), " 1"}, {Kind('3'), " 2"},
  };
  EXPECT_EQ(SavedEntries(Values(), codePage), expected);
}

TEST(SavedSettings, AnEmptyFolderIsWrittenToo) {
  testing::FakeAnsiCodePage codePage;
  SavedValues values = Values();
  values.folder.clear();
  const std::vector<SavedEntry> entries = SavedEntries(values, codePage);
  ASSERT_EQ(entries.size(), 8u);
  // The folder is the fourth entry, index 3. It is kept even when empty, so that saving can
  // replace a folder stored earlier; the count of eight does not depend on the values.
  EXPECT_EQ(entries[3], (SavedEntry{std::string(kFolder), ""}));
}

class SavedSettingsFile : public ::testing::Test {
 protected:
  // The test's name keeps the folders of the two tests apart. The folder is cleared before use
  // because a run that was cut off may have left its file behind, and the fresh-file test needs to
  // start without one.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("glyph-dialog-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    file_ = Utf8ToUtf16((folder_ / "Glyphorama.ini").string());
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Binary mode keeps CR LF as stored; a text-mode read on Windows would turn it into LF and hide
  // a wrong line break. A missing file reads as an empty string.
  std::string Bytes() const {
    std::ifstream in(folder_ / "Glyphorama.ini", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder_;
  std::u16string file_;
};

TEST_F(SavedSettingsFile, AFreshFileHoldsTheKeysInOneSection) {
  testing::FakeAnsiCodePage codePage;
  ASSERT_TRUE(WriteSavedEntries(SavedEntries(Values(), codePage), file_, codePage));
  const std::string expected = std::string("[Section]\r\n") + std::string(kChangeMode) + "= 1\r\n" +
                               std::string(kFadeCount) + "= 4\r\n" + std::string(kFadeSpeed) +
                               "= 301\r\n" + std::string(kFolder) + "=C:\\Pics\r\n" + Kind('0') +
                               "= 1\r\n" + Kind('1') + "= 0\r\n" + Kind('2') + "= 1\r\n" +
                               Kind('3') + "= 2\r\n";
  // The blank after "=" belongs to the number text and is not added by the writer, which is why
  // the folder line has none.
  EXPECT_EQ(Bytes(), expected);
}

TEST_F(SavedSettingsFile, SavingAgainReplacesTheValuesInPlace) {
  testing::FakeAnsiCodePage codePage;
  ASSERT_TRUE(WriteSavedEntries(SavedEntries(Values(), codePage), file_, codePage));
  SavedValues changed = Values();
  changed.changeMode = 0;
  changed.folder.clear();
  ASSERT_TRUE(WriteSavedEntries(SavedEntries(changed, codePage), file_, codePage));
  const std::string bytes = Bytes();
  // "[Section]" and its CR LF take 9 + 2 = 11 bytes, so the first key still follows the header
  // directly: its value was replaced where it stood, not appended at the end.
  EXPECT_EQ(bytes.find(std::string(kChangeMode) + "= 0\r\n"), 11u);
  // Clearing the folder leaves the key with nothing after "=" and does not remove the line.
  EXPECT_NE(bytes.find(std::string(kFolder) + "=\r\n"), std::string::npos);
  // rfind gives the last occurrence; finding it at 0 proves that the second save added no second
  // section.
  EXPECT_EQ(bytes.rfind("[Section]"), 0u);
}

}  // namespace
}  // namespace glyph::dialog
