#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/native_path.h"
#include "scr/settings/settings.h"
#include "support/temp_folder.h"
#include "support/fake_ansi_code_page.h"
#include "support/fake_process.h"
#ifndef _WIN32
#include "support/unprivileged_rerun.h"
#endif

namespace glyph {
namespace {

namespace fs = std::filesystem;
using testing::FakeAnsiCodePage;
using testing::FakeProcessInfo;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class SettingsFileTest : public ::testing::Test {
 protected:
  std::u16string file() const { return SettingsFilePath(FakeProcessInfo(folder_.text())); }
  fs::path native() const { return folder_.path() / "Glyphorama.ini"; }
  bool Write(std::string_view key, std::string_view value) {
    return WriteIniValue(kSectionName, key, value, file(), codePage_);
  }

  TempFolder folder_;
  FakeAnsiCodePage codePage_;
};

TEST_F(SettingsFileTest, PathIsTheProgramFolderAndTheFileName) {
  EXPECT_EQ(SettingsFilePath(FakeProcessInfo(u"C:\\Program Files\\Saver")),
            u"C:\\Program Files\\Saver\\Glyphorama.ini");
  EXPECT_EQ(SettingsFilePath(FakeProcessInfo(u"C:\\")), u"C:\\\\Glyphorama.ini");
}

TEST_F(SettingsFileTest, KindKeysEndInTheKindsDigit) {
  EXPECT_EQ(KindKey(0), "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x30");
  EXPECT_EQ(KindKey(3), "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x33");
}

// Every key written one by one, in the order the dialog saves them.
TEST_F(SettingsFileTest, AFreshFileWrittenKeyByKeyIsByteForByteTheSettingsFile) {
  const FakeAnsiCodePage codePage;
  ASSERT_TRUE(Write(kKeyChangeMode, NumberText(1)));
  ASSERT_TRUE(Write(kKeyFadeCount, NumberText(5)));
  ASSERT_TRUE(Write(kKeyFadeSpeed, NumberText(250)));
  ASSERT_TRUE(Write(kKeyImageFolder, EncodeFolderValue(codePage, u"D:\\写真\\表")));
  const int kinds[] = {1, 0, 1, -1};
  for (int kind = 0; kind < 4; ++kind) ASSERT_TRUE(Write(KindKey(kind), NumberText(kinds[kind])));

  const std::string expected =
      "[Section]\r\n"
      "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE= 1\r\n"
      "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x89\xF1\x90\x94= 5\r\n"
      "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x91\xAC\x82\xB3= 250\r\n"
      "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=D:\\\x8E\xCA\x90\x5E\\\x95\x5C\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x30= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x31= 0\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x32= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x33=-1\r\n";
  EXPECT_EQ(ReadBytes(native()), expected);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Glyphorama.ini"});
}

TEST_F(SettingsFileTest, RewritingAValueKeepsEveryOtherLine) {
  const std::string before = std::string("; written by hand\n[Other]\n") + std::string(kKeyFadeCount) +
                             "= 9\n[Section]\n" + std::string(kKeyFadeCount) +
                             "= 3\nUnknown=kept\n\n[Last]\nx=1";
  WriteBytes(native(), before);
  ASSERT_TRUE(Write(kKeyFadeCount, NumberText(7)));
  std::string after = before;
  after.replace(after.rfind("= 3"), 3, "= 7");
  EXPECT_EQ(ReadBytes(native()), after);
  EXPECT_EQ(ReadIniValue(kSectionName, kKeyFadeCount, file(), codePage_), "7");
}

TEST_F(SettingsFileTest, MissingFileReadsEmpty) {
  EXPECT_EQ(ReadIniValue(kSectionName, kKeyFadeCount, file(), codePage_), "");
  EXPECT_EQ(ReadIniValue(kSectionName, kKeyFadeCount, u"", codePage_), "");
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotChangedAndTheFailureReported) {
  const std::string before = "[Section]\r\nkey=old\r\n";
  WriteBytes(native(), before);
  fs::permissions(native(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(Write("key", "new"));
  EXPECT_FALSE(Write("other", "new"));
  EXPECT_EQ(ReadBytes(native()), before);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Glyphorama.ini"});
}

TEST_F(SettingsFileTest, AFolderThatTakesNoNewFileFailsTheWriteAndKeepsTheFile) {
#ifndef _WIN32
  if (testing::RanAsUnprivilegedUser()) return;
#endif
  const std::string before = "[Section]\r\nkey=old\r\n";
  WriteBytes(native(), before);
  fs::permissions(folder_.path(), fs::perms::owner_write | fs::perms::group_write |
                                      fs::perms::others_write,
                  fs::perm_options::remove);
  const bool folderTakesFiles = std::ofstream(folder_.path() / "probe").is_open();
#ifdef _WIN32
  // Under Wine run by root the folder's permission bits stop nothing; the
  // native build runs this case as nobody.
  if (folderTakesFiles) {
    fs::remove(folder_.path() / "probe");
    GTEST_SKIP() << "this system lets the process write into a read-only folder";
  }
#else
  ASSERT_FALSE(folderTakesFiles) << "the folder still takes files";
#endif
  EXPECT_FALSE(Write("key", "new"));
  EXPECT_EQ(ReadBytes(native()), before);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Glyphorama.ini"});
}

TEST_F(SettingsFileTest, WhatCannotBeWrittenLeavesNothingBehind) {
  // A folder in the file's place.
  fs::create_directory(native());
  EXPECT_FALSE(Write("key", "v"));
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Glyphorama.ini"});
  EXPECT_TRUE(fs::is_directory(native()));
  // A folder that does not exist.
  const std::u16string missing = SettingsFilePath(FakeProcessInfo(folder_.text() + u"\\missing"));
  EXPECT_FALSE(WriteIniValue(kSectionName, "key", "v", missing, codePage_));
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Glyphorama.ini"});
}

TEST_F(SettingsFileTest, TheFilesPermissionsAreKept) {
  WriteBytes(native(), "[Section]\r\nkey=old\r\n");
  fs::permissions(native(), fs::perms::owner_read | fs::perms::owner_write);
  const fs::perms before = fs::status(native()).permissions();
  ASSERT_TRUE(Write("key", "new"));
  EXPECT_EQ(fs::status(native()).permissions(), before);
}

TEST_F(SettingsFileTest, AJapaneseFolderNameReachesTheFile) {
  const std::u16string japanese = folder_.text() + u"\\画像の設定";
  fs::create_directory(NativePath(japanese));
  const std::u16string path = SettingsFilePath(FakeProcessInfo(japanese));
  ASSERT_TRUE(WriteIniValue(kSectionName, "key", "v", path, codePage_));
  EXPECT_EQ(ReadIniValue(kSectionName, "key", path, codePage_), "v");
  EXPECT_TRUE(fs::exists(NativePath(japanese) / "Glyphorama.ini"));
}

}  // namespace
}  // namespace glyph
