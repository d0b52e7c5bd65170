// The saver with nothing to show: the message, and no saver window.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace saver_kit;
using ::testing::ElementsAre;

// Each value is one way to have no picture to show, and the test body turns it into settings and
// files before the start. All of them must lead to the same message.
enum class Catalogue { kNoFolderSet, kNoSettingsFile, kMissingFolder, kEmptyFolder, kOnlyUnreadable };

class AppNoPictures : public ::testing::TestWithParam<Catalogue> {};

TEST_P(AppNoPictures, ShowsTheMessageAndNoSaverWindow) {
  ProgramCopy program("nopics");
  switch (GetParam()) {
    case Catalogue::kNoFolderSet:
      // Settings are written, but without the folder key.
      ASSERT_TRUE(program.WriteSettings({{kFadeCountKey, u" 1"}}));
      break;
    case Catalogue::kNoSettingsFile:
      break;
    case Catalogue::kMissingFolder:
      // The path is only named in the settings; nothing creates it.
      ASSERT_TRUE(program.WriteSettings({{kFolderKey, program.Folder() + u"\\gone"}}));
      break;
    case Catalogue::kEmptyFolder:
      ASSERT_TRUE(program.WriteSettings({{kFolderKey, program.Subfolder(u"empty")}}));
      break;
    case Catalogue::kOnlyUnreadable: {
      // Listed by their names, but none is a picture that can be shown.
      const std::u16string folder = program.Subfolder(u"broken");
      ASSERT_TRUE(WriteFileBytes(folder + u"\\text.bmp", "this is no bitmap"));
      ASSERT_TRUE(WriteFileBytes(folder + u"\\empty.gif", ""));
      // The explicit length of 10 is needed because the data holds a zero byte. Built from the
      // literal alone, the string would end after the first four bytes.
      ASSERT_TRUE(WriteFileBytes(folder + u"\\cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10)));
      ASSERT_TRUE(WriteFileBytes(folder + u"\\bare.wmf", std::string(18, '\x01')));
      ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}}));
      break;
    }
  }
  // Taken after the case's own writes and before the start, so any later difference comes from the
  // program.
  const std::optional<std::string> settingsBefore = program.ReadSettingsBytes();

  Process saver = program.Start(u"/s");
  const std::optional<MessageBoxInfo> box = WaitForMessageBox(u"Glyphorama");
  // The checks below dereference the box, so the test cannot go on without one.
  ASSERT_TRUE(box) << "no message box";
  EXPECT_EQ(box->caption, u"Glyphorama");
  EXPECT_EQ(box->text, kNoPictureMessage);
  EXPECT_THAT(box->buttons, ElementsAre(u"OK"));
  EXPECT_FALSE(box->hasIcon);
  // These lookups run while the message is still open, since a saver window beside it is what they
  // are meant to catch.
  EXPECT_FALSE(FindTopLevel(u"Glyphorama_S")) << "a saver window beside the message";
  EXPECT_FALSE(FindTopLevel(u"Glyphorama_G"));

  ASSERT_TRUE(CloseMessageBox(*box));
  EXPECT_TRUE(saver.WaitForExit());
  EXPECT_EQ(program.ReadSettingsBytes(), settingsBefore) << "settings were written";
}

// A new Catalogue value needs an entry here as well as a case in the switch. The switch has no
// default, so a value without a case would run with no settings written.
INSTANTIATE_TEST_SUITE_P(Catalogues, AppNoPictures,
                         ::testing::Values(Catalogue::kNoFolderSet, Catalogue::kNoSettingsFile,
                                           Catalogue::kMissingFolder, Catalogue::kEmptyFolder,
                                           Catalogue::kOnlyUnreadable));

TEST(AppNoPicturesWithoutArguments, ShowsTheMessageToo) {
  ProgramCopy program("nopics-empty-args");
  // No settings are written here, so this is the kNoSettingsFile case started with an empty
  // command line instead of "/s".
  Process saver = program.Start(u"");
  const std::optional<MessageBoxInfo> box = WaitForMessageBox(u"Glyphorama");
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, kNoPictureMessage);
  ASSERT_TRUE(CloseMessageBox(*box));
  EXPECT_TRUE(saver.WaitForExit());
}

TEST(AppUnreadablePictures, AreSkippedForOneThatLoads) {
  ProgramCopy program("skip");
  const std::u16string folder = program.Subfolder(u"mixed");
  ASSERT_TRUE(WriteFileBytes(folder + u"\\a_broken.bmp", "no bitmap at all"));
  // By name the good picture sits between the two broken files, so going through the folder in
  // either direction meets a broken one next to it.
  MakePictureFolder(folder, {{u"b_good.bmp", HalfBlackPortrait(true)}});
  ASSERT_TRUE(WriteFileBytes(folder + u"\\c_empty.jpg", ""));
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 1"}, {kFadeCountKey, u" 1"}}));

  Process saver = program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true));
  // The one good picture is shown again and again: its overlay comes back
  // after each round, and the broken files never stop the cycle.
  Window first = WaitForWindow(u"Glyphorama_G");
  ASSERT_TRUE(first);
  // Waiting on the handle matters: a new overlay with the same caption may appear quickly, and a
  // wait by caption could miss the gap between the two.
  ASSERT_TRUE(WaitForWindowGone(first));
  Window second = WaitForWindow(u"Glyphorama_G");
  EXPECT_TRUE(second);
  // The second overlay and the live process together show that the broken files neither stopped
  // the cycle nor ended the saver.
  EXPECT_TRUE(saver.IsRunning());
  const Strips strips = ArtStrips();
  EXPECT_GT(strips.left, 0.25);

  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST(AppUnreadablePictures, WhenTheFolderGoesTheArtStaysAndKeysStillEndIt) {
  ProgramCopy program("vanish");
  const std::u16string folder = TwoPortraitFolder(program);
  // Three cycles leave the time to remove the folder under the first picture.
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 1"}, {kFadeCountKey, u" 3"}}));

  Process saver = program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true));
  Strips strips{};
  // Both limits must hold in one reading: the left strip has art and the right one is still nearly
  // bare. That is the moment when the first picture is showing and the second has not been drawn.
  ASSERT_TRUE(WaitUntil([&] {
    strips = ArtStrips();
    return strips.left > 0.25 && strips.right < 0.02;
  }));
  // Removing the folder any earlier could leave the saver without its first picture; any later,
  // the second might already be on the screen.
  ASSERT_TRUE(RemoveTree(folder));
  // The overlay of the first picture ends; no other picture can be had.
  ASSERT_TRUE(WaitForWindowGone(u"Glyphorama_G"));
  // This wait is expected to run out, so a passing test spends the full three seconds here.
  EXPECT_FALSE(WaitForWindow(u"Glyphorama_G", Duration{3000})) << "an overlay without a picture";
  // A new reading is needed, because `strips` still holds the values from before the folder was
  // removed.
  strips = ArtStrips();
  EXPECT_GT(strips.left, 0.25) << "the last art stays on the screen";
  EXPECT_LT(strips.right, 0.02);
  EXPECT_TRUE(saver.IsRunning());

  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
