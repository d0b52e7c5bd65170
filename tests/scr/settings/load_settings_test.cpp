/*
 * Loads settings from a real ini file in a temporary folder, with the picture folders supplied by
 * a fake file system, and checks the settings and the catalogue together. WriteFile puts the given
 * lines below the section header, and Load finds that file through the fake process's program
 * folder. A stored folder is tested for existence and, if it is there, scanned for the enabled
 * kinds. Each Load starts from new settings and a new catalogue, while the fake file system and
 * its list of calls last for the whole test.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scr/settings/settings.h"
#include "support/temp_folder.h"
#include "support/fake_ansi_code_page.h"
#include "support/fake_file_system.h"
#include "support/fake_process.h"

namespace glyph {
namespace {

using namespace testing;

// What a load fills: the settings and the catalogue of their folder.
struct Loaded {
  SaverSettings settings;
  Catalogue catalogue;
};

class LoadSettingsTest : public ::testing::Test {
 protected:
  LoadSettingsTest()
      : process_(program_.text()) {}

  void WriteFile(const std::string& lines) {
    WriteBytes(program_.path() / "Glyphorama.ini", "[Section]\r\n" + lines);
  }
  static std::string Line(std::string_view key, std::string_view value) {
    return std::string(key) + "=" + std::string(value) + "\r\n";
  }
  Loaded Load() {
    Loaded state;
    LoadSettings(state.settings, state.catalogue, files_, codePage_, SettingsFilePath(process_));
    return state;
  }

  // Must be declared before process_, whose initializer uses program_.text(); members are built in
  // the order of declaration.
  TempFolder program_;
  FakeProcessInfo process_;
  FakeFileSystem files_;
  FakeAnsiCodePage codePage_;
};

// The fade count, the fade speed and the kinds have defaults other than 0, so a missing value can
// be told from an unreadable number, which gives 0.
void ExpectDefaults(const Loaded& state) {
  EXPECT_EQ(state.settings.changeMode, 0);
  EXPECT_EQ(state.settings.fadeCount, 3);
  EXPECT_EQ(state.settings.fadeSpeed, 1);
  EXPECT_EQ(state.settings.kindEnabled, (std::array<std::int16_t, 4>{1, 1, 1, 1}));
  EXPECT_EQ(state.settings.imageFolder, u"");
  EXPECT_EQ(state.catalogue.Count(), 0);
}

TEST_F(LoadSettingsTest, NoFileGivesTheDefaults) { ExpectDefaults(Load()); }

TEST_F(LoadSettingsTest, EmptyValuesAreMissingValues) {
  // The fade count holds two blanks, not nothing: a value of blanks alone counts as missing too.
  std::string lines = Line(kKeyChangeMode, "") + Line(kKeyFadeCount, "  ") +
                      Line(kKeyFadeSpeed, "") + Line(kKeyImageFolder, "");
  for (int kind = 0; kind < 4; ++kind) lines += Line(KindKey(kind), "");
  WriteFile(lines);
  ExpectDefaults(Load());
  EXPECT_EQ(files_.listCalls.size(), 0u) << "no folder is tested";
}

TEST_F(LoadSettingsTest, NumbersAreFlooredAndOthersLeaveTheStartValue) {
  using Field = std::function<std::int16_t(const Loaded&)>;
  const Field fadeCount = [](const Loaded& s) { return s.settings.fadeCount; };
  const Field fadeSpeed = [](const Loaded& s) { return s.settings.fadeSpeed; };
  const Field changeMode = [](const Loaded& s) { return s.settings.changeMode; };
  const Field bitmaps = [](const Loaded& s) { return s.settings.kindEnabled[0]; };
  const Field metafiles = [](const Loaded& s) { return s.settings.kindEnabled[3]; };
  // "2.7" gives 2 and "-0.5" gives -1, so rounding goes down and not towards zero. "letters",
  // "1e3" and 40000, which is beyond 16 bits, give 0 and not the default: a fade count of
  // "letters" is 0, not 3. Likewise an unreadable kind becomes 0 although a missing one is 1.
  const struct {
    std::string key;
    std::string value;
    Field field;
    std::int16_t expected;
  } cases[] = {
      {std::string(kKeyFadeCount), "2.7", fadeCount, 2},
      {std::string(kKeyFadeCount), "-0.5", fadeCount, -1},
      {std::string(kKeyFadeCount), "letters", fadeCount, 0},
      {std::string(kKeyFadeCount), "40000", fadeCount, 0},
      {std::string(kKeyFadeCount), "-32768", fadeCount, -32768},
      {std::string(kKeyFadeSpeed), " 3", fadeSpeed, 3},
      {std::string(kKeyFadeSpeed), "1e3", fadeSpeed, 0},
      {std::string(kKeyChangeMode), " 1", changeMode, 1},
      {std::string(kKeyChangeMode), "-7", changeMode, -7},
      {KindKey(0), " 0", bitmaps, 0},
      {KindKey(0), " 2", bitmaps, 2},
      {KindKey(3), "x", metafiles, 0},
  };
  for (const auto& c : cases) {
    // Each case relies on this replacing the file of the case before, because the first of two
    // equal keys would win.
    WriteFile(Line(c.key, c.value));
    EXPECT_EQ(c.field(Load()), c.expected) << c.value;
  }
}

TEST_F(LoadSettingsTest, AKindOfValueTwoIsNotScanned) {
  files_.AddFiles(u"C:\\Pics", {u"a.bmp", u"b.gif", u"c.jpg", u"d.wmf"});
  // Kinds 1 and 2 are given 2 and 0, so b.gif and c.jpg are left out. Kinds 0 and 3 have no line
  // and keep their default 1, so a.bmp and d.wmf are found. The 2 is kept in the settings as read,
  // not turned into 0.
  WriteFile(Line(kKeyImageFolder, "C:\\Pics") + Line(KindKey(1), " 2") + Line(KindKey(2), " 0"));
  const Loaded state = Load();
  EXPECT_EQ(state.settings.kindEnabled, (std::array<std::int16_t, 4>{1, 2, 0, 1}));
  ASSERT_EQ(state.catalogue.Count(), 2);
  EXPECT_EQ(std::vector<std::u16string>(state.catalogue.Paths().begin(), state.catalogue.Paths().begin() + 2),
            (std::vector<std::u16string>{u"C:\\Pics\\a.bmp", u"C:\\Pics\\d.wmf"}));
}

TEST_F(LoadSettingsTest, AnExistingFolderIsScanned) {
  // The jpg is added first but expected second: the catalogue's order does not follow the order in
  // which the file system received the files.
  files_.AddFiles(u"D:\\写真", {u"b.jpg", u"a.gif"});
  WriteFile(Line(kKeyImageFolder, "D:\\\x8E\xCA\x90\x5E"));
  const Loaded state = Load();
  EXPECT_EQ(state.settings.imageFolder, u"D:\\写真");
  ASSERT_EQ(state.catalogue.Count(), 2);
  EXPECT_EQ(state.catalogue.Paths()[0], u"D:\\写真\\a.gif");
  EXPECT_EQ(state.catalogue.Paths()[1], u"D:\\写真\\b.jpg");
}

TEST_F(LoadSettingsTest, ADeletedFolderEmptiesTheFolderSetting) {
  WriteFile(Line(kKeyImageFolder, "C:\\Gone"));
  const Loaded state = Load();
  EXPECT_EQ(state.settings.imageFolder, u"");
  EXPECT_EQ(state.catalogue.Count(), 0);
  // Without this check the test would also pass if the folder line had never been read, since the
  // setting starts empty.
  EXPECT_GT(files_.listCalls.size(), 0u) << "the folder was tested";
}

// Far beyond the 255 bytes a fixed buffer would keep.
TEST_F(LoadSettingsTest, ALongJapaneseFolderReadsWhole) {
  std::u16string folder = u"C:";
  std::string value = "C:";
  // Each level adds a backslash and five two-byte characters, 11 bytes, so the value has 2 + 60 *
  // 11 = 662 bytes, while the UTF-16 folder has 2 + 60 * 6 = 362 units.
  for (int level = 0; level < 60; ++level) {
    folder += u"\\画像の写真";
    value += "\\\x89\xE6\x91\x9C\x82\xCC\x8E\xCA\x90\x5E";
  }
  ASSERT_GT(value.size(), 600u);
  files_.AddFiles(folder, {u"a.bmp"});
  WriteFile(Line(kKeyImageFolder, value));
  const Loaded state = Load();
  EXPECT_EQ(state.settings.imageFolder, folder);
  EXPECT_EQ(state.catalogue.Count(), 1);
}

TEST_F(LoadSettingsTest, AFolderStoredWholeBeyondTheCodePageReadsBack) {
  const std::u16string folder = u"C:\\사진";
  files_.AddFiles(folder, {u"a.bmp"});
  // Writes through WriteIniValue instead of WriteFile, so the marked value has to survive the ini
  // writer as well as the reader.
  ASSERT_TRUE(WriteIniValue(kSectionName, kKeyImageFolder, EncodeFolderValue(codePage_, folder),
                            SettingsFilePath(process_), codePage_));
  const Loaded state = Load();
  EXPECT_EQ(state.settings.imageFolder, folder);
  EXPECT_EQ(state.catalogue.Count(), 1);
}

}  // namespace
}  // namespace glyph
