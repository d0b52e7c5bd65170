// The settings dialog while work is under way, and its web address.
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.h"
#include "scenarios/dialog_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace dialog_kit;

// A folder of `count` copies of one small bitmap, made by the Unix shell
// (copying inside Wine would take minutes).
std::u16string ManyPictures(const ProgramCopy& program, int count) {
  const std::u16string folder = program.Subfolder(u"many");
  if (!WriteBmp(folder + u"\\p00000.bmp", SolidPicture(4, 4, Rgb(90, 90, 90)))) return {};
  const std::string unix = UnixPathOf(folder);
  if (unix.empty()) return {};
  const std::string script = "cd '" + unix + "' && seq -f 'p%05g.bmp' 1 " + std::to_string(count - 1) +
                             " | xargs -n 1000 sh -c 'for f; do cp p00000.bmp \"$f\"; done' copy";
  const std::optional<int> status = RunUnixCommand({"sh", "-c", script}, Duration{60000});
  return status == 0 ? folder : std::u16string();
}

// Chooses `folder` in the browser: the browser opens at the folder shown.
bool BrowseTo(const OpenDialog& dialog, const std::u16string& folder) {
  if (!SetCaption(Control(dialog, IDC_DLG_FOLDER_PATH), folder)) return false;
  if (!PressButton(FindChild(dialog.window, u"ﾌｫﾙﾀﾞ指定..."))) return false;
  const Window browser = WaitForFolderBrowser(dialog.process);
  return browser && PostTo(browser, message::kCommand, 1);
}

TEST(DialogInterplay, ClosingDuringABrowseEndsTheProgramCleanly) {
  ProgramCopy program("dialog-close-busy");
  const std::u16string many = ManyPictures(program, 10000);
  ASSERT_FALSE(many.empty()) << "could not make the pictures";
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";
  ASSERT_TRUE(BrowseTo(dialog, many));
  // Once the count runs, the browse is collecting: close the dialog then.
  const Window count = Control(dialog, IDC_DLG_PICTURE_COUNT);
  ASSERT_TRUE(WaitUntil([&] { return !Caption(count).empty() && Caption(count) != u"0"; }));
  ASSERT_TRUE(PostTo(dialog.window, message::kClose));
  ASSERT_TRUE(dialog.process.WaitForExit(Duration{60000}));
  EXPECT_EQ(dialog.process.ExitCode(), 0u);
  EXPECT_FALSE(program.ReadSettingsBytes()) << "closing wrote the settings";
}

TEST(DialogInterplay, ASwitchDuringABrowseLeavesItsResultWhole) {
  ProgramCopy program("dialog-switch-busy");
  const std::u16string many = ManyPictures(program, 3000);
  ASSERT_FALSE(many.empty()) << "could not make the pictures";
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";
  ASSERT_TRUE(BrowseTo(dialog, many));
  const Window count = Control(dialog, IDC_DLG_PICTURE_COUNT);
  ASSERT_TRUE(WaitUntil([&] { return !Caption(count).empty() && Caption(count) != u"0"; }));
  // "*.bmp" off, in the middle of collecting bitmaps: the browse goes on
  // with the kinds it started with, and its count ends at every picture.
  ASSERT_TRUE(ClickControl(FindChild(dialog.window, u"*.bmp")));
  EXPECT_TRUE(WaitUntil([&] {
    return Caption(count) == u"3000" &&
           ListBoxItems(Control(dialog, IDC_DLG_LIST)).size() == 3000u;
  }, Duration{60000})) << ToUtf8(Caption(count));
  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

TEST(DialogInterplay, TheWebAddressOpensThroughTheShell) {
  ProgramCopy program("dialog-address");
  OpenDialog dialog = StartDialog(program);
  ASSERT_TRUE(dialog.window) << "no settings dialog";
  const Window address = Control(dialog, IDC_DLG_ADDRESS);
  ASSERT_TRUE(address);
  const std::u16string shown = Caption(address);
  ASSERT_EQ(shown.rfind(u"http", 0), 0u) << ToUtf8(shown);
  // Any button, when it comes up.
  ASSERT_TRUE(ClickControl(address, MouseButton::kRight));
  const std::u16string log = RigEnvironment().urlLog;
  std::optional<std::string> logged;
  EXPECT_TRUE(WaitUntil([&] {
    logged = ReadFileBytes(log);
    return logged && !logged->empty();
  }));
  EXPECT_EQ(logged, ToUtf8(shown) + "\n");
  PostTo(dialog.window, message::kClose);
  EXPECT_TRUE(dialog.process.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
