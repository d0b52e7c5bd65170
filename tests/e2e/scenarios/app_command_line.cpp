// The start-up as the system's screen-saver machinery drives it: the mode
// letter of the command line and the refusal of a second instance.
#include <gtest/gtest.h>

#include "driver/driver.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace saver_kit;

// Time for a start that should end at once to have shown something.
constexpr Duration kNothingShown{1500};

// A program copy with a folder of pictures, so the saver would run.
struct ReadyCopy {
  ProgramCopy program;
  explicit ReadyCopy(std::string_view name) : program(name) {
    const std::u16string folder = TwoPortraitFolder(program);
    // A fatal assertion returns from its function and cannot be used in a constructor, so a failed
    // write is recorded and the test goes on.
    EXPECT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 0"}}));
  }
};

TEST(AppCommandLine, UnknownModesEndSilentlyAndWriteNothing) {
  ReadyCopy copy("silent");
  // Comparing the whole optional at the end covers the file's presence as well as its bytes.
  const std::optional<std::string> settingsBefore = copy.program.ReadSettingsBytes();
  // "s" belongs here although "xs" starts the saver in the next test: the mode letter is expected
  // in second place, after any one character, and "s" alone has nothing there.
  for (std::u16string_view arguments : {u"/x", u"s", u"/a", u"-"}) {
    Process started = copy.program.Start(arguments);
    EXPECT_TRUE(started.WaitForExit()) << ToUtf8(arguments) << " kept running";
    // The empty caption matches any visible dialog, so a box left open by something else would
    // fail this too.
    EXPECT_FALSE(WaitForMessageBox({}, Duration{200})) << ToUtf8(arguments);
    EXPECT_FALSE(FindTopLevel(u"Glyphorama_S")) << ToUtf8(arguments);
  }
  EXPECT_EQ(copy.program.ReadSettingsBytes(), settingsBefore);
}

TEST(AppCommandLine, AnySwitchCharacterAndLetterCaseStartTheSaver) {
  ReadyCopy copy("switch");
  for (std::u16string_view arguments : {u"/s", u"/S", u"-s", u"xs"}) {
    Process saver = copy.program.Start(arguments);
    Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
    EXPECT_TRUE(window) << ToUtf8(arguments);
    if (window) {
      FocusWindow(window);
      PressKey(VirtualKey::kSpace);
    }
    EXPECT_TRUE(saver.WaitForExit()) << ToUtf8(arguments);
    // The next round looks for the same caption and would take a leftover window for its own. A
    // saver still on screen would also make the next start be refused.
    ASSERT_TRUE(WaitForWindowGone(u"Glyphorama_S"));
  }
}

TEST(AppCommandLine, SettingsSwitchWithAParentHandleOpensTheDialog) {
  ReadyCopy copy("dialog");
  Process dialog = copy.program.Start(u"/c:770");
  Window window = WaitForWindow(u"Glyphoramaの設定", kDefaultWait, true);
  ASSERT_TRUE(window) << "no settings dialog";
  // Checked only once the dialog is up, so the program has had time to choose its mode.
  EXPECT_FALSE(FindTopLevel(u"Glyphorama_S"));
  PostTo(window, message::kClose);
  EXPECT_TRUE(dialog.WaitForExit());
}

TEST(AppCommandLine, TheSaverSwitchHidesTheCursorAndNoArgumentsLeaveIt) {
  ReadyCopy copy("cursor");
  struct Case {
    std::u16string_view arguments;
    bool showing;
  };
  // The hiding start first: it shows that the cursor state read is the
  // saver's, not the driver's own.
  for (const Case& c : {Case{u"/s", false}, Case{u"", true}}) {
    Process saver = copy.program.Start(c.arguments);
    Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
    ASSERT_TRUE(window) << ToUtf8(c.arguments);
    ASSERT_TRUE(FocusWindow(window)) << ToUtf8(c.arguments);
    // Comparing optionals makes a cursor state that could not be read fail both cases, instead of
    // passing as hidden.
    EXPECT_EQ(CursorShowing(), std::optional<bool>(c.showing)) << ToUtf8(c.arguments);
    PressKey(VirtualKey::kSpace);
    EXPECT_TRUE(saver.WaitForExit()) << ToUtf8(c.arguments);
    ASSERT_TRUE(WaitForWindowGone(u"Glyphorama_S"));
  }
}

class AppSecondStart : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one starts from its own program copy.
  ReadyCopy copy{"second"};
};

TEST_F(AppSecondStart, EndsAtOnceWhileTheSaverRuns) {
  Process first = copy.program.Start(u"/s");
  Window saverWindow = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
  // The other starts must wait for this window, because its caption is what makes a second
  // instance give up.
  ASSERT_TRUE(saverWindow);
  // A real host gives "/p" a valid handle, so finding no child in it shows that the start was
  // refused, not that the handle was bad.
  HostWindow host(152, 112);
  const std::u16string starts[] = {u"/s", u"", u"/c", u"/p " + host.Handle().Decimal()};
  for (const std::u16string& text : starts) {
    Process second = copy.program.Start(text);
    EXPECT_TRUE(second.WaitForExit()) << ToUtf8(text) << " kept running";
    EXPECT_TRUE(TopLevelWindowsOf(second.Id()).empty()) << ToUtf8(text);
    EXPECT_TRUE(ChildWindows(host.Handle()).empty()) << ToUtf8(text) << " drew a preview";
  }
  // The four refused starts must leave the first saver untouched; only the key press below may end
  // it.
  EXPECT_TRUE(first.IsRunning());
  ASSERT_TRUE(FocusWindow(saverWindow));
  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(first.WaitForExit());
}

TEST_F(AppSecondStart, MarkersAreWholeCaptionsWithLetterCaseIgnored) {
  struct Case {
    std::u16string caption;
    bool refused;
  };
  // The first two captions differ from the program's own only in letter case and must still block
  // a start. The others are longer, shorter or belong to the preview, and must not.
  const Case cases[] = {
      {u"GLYPHORAMA_s", true},
      {u"glyphoramaの設定", true},
      {u"Glyphorama_S2", false},  // not the whole caption
      {u"Glyphorama", false},
      {u"Preview Window", false},
  };
  for (const Case& c : cases) {
    HostWindow marker(50, 50, c.caption, 700, 600);
    Process started = copy.program.Start(u"/s");
    if (c.refused) {
      EXPECT_TRUE(started.WaitForExit()) << ToUtf8(c.caption);
      EXPECT_TRUE(TopLevelWindowsOf(started.Id()).empty()) << ToUtf8(c.caption);
    } else {
      // The lookup compares whole titles, so the "Glyphorama_S2" marker cannot be mistaken for the
      // saver's window.
      Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
      EXPECT_TRUE(window) << ToUtf8(c.caption);
      if (window) {
        FocusWindow(window);
        PressKey(VirtualKey::kSpace);
      }
      EXPECT_TRUE(started.WaitForExit()) << ToUtf8(c.caption);
      ASSERT_TRUE(WaitForWindowGone(u"Glyphorama_S"));
    }
  }
}

TEST_F(AppSecondStart, ARunningPreviewDoesNotStopTheSaver) {
  HostWindow host(152, 112);
  Process preview = copy.program.Start(u"/p " + host.Handle().Decimal());
  // The preview has to be drawing before the saver starts; otherwise the saver could come up first
  // and the test would not cover a running preview.
  ASSERT_TRUE(WaitUntil([&] { return !ChildWindows(host.Handle()).empty(); }));
  Process saver = copy.program.Start(u"/s");
  Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
  EXPECT_TRUE(window);
  if (window) {
    FocusWindow(window);
    PressKey(VirtualKey::kSpace);
  }
  EXPECT_TRUE(saver.WaitForExit());
  // Asked after the saver has ended, so this covers its start and its end alike.
  EXPECT_TRUE(preview.IsRunning());
}

}  // namespace
}  // namespace glyph::e2e
