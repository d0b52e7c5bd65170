// What ends the saver: a key, a mouse button, a mouse move away from the
// first position in both coordinates; and what does not.
#include <gtest/gtest.h>

#include <chrono>

#include "driver/driver.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace saver_kit;

// Long enough for a move to have reached the saver and ended it.
constexpr Duration kStillRunning{1500};

class SaverExit : public ::testing::Test {
 protected:
  ProgramCopy program{"exit"};

  // Starts the saver with the pointer resting at (x, y), so the first
  // position it records is that one. fadeSpeed 0 keeps the overlay hidden;
  // a high one shows it (at opacity 10) and keeps it up.
  Process StartSaver(std::u16string_view arguments, int x, int y, std::u16string fadeSpeed = u" 0") {
    const std::u16string folder = TwoPortraitFolder(program);
    EXPECT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, fadeSpeed}}));
    MoveMouseTo(x, y);
    Process saver = program.Start(arguments);
    saverWindow = WaitForWindow(u"Glyphorama_S", kDefaultWait, true);
    EXPECT_TRUE(saverWindow) << "no saver window";
    EXPECT_TRUE(FocusWindow(saverWindow));
    return saver;
  }

  Window saverWindow;
};

TEST_F(SaverExit, AKeyEndsIt) {
  for (VirtualKey key : {VirtualKey::kSpace, VirtualKey::kEscape, VirtualKey::kShift}) {
    Process saver = StartSaver(u"/s", 300, 300);
    PressKey(key);
    EXPECT_TRUE(saver.WaitForExit()) << "key " << static_cast<int>(key);
    EXPECT_TRUE(WaitForWindowGone(u"Glyphorama_S"));
  }
}

TEST_F(SaverExit, AMouseButtonEndsIt) {
  for (MouseButton button : {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle}) {
    Process saver = StartSaver(u"/s", 300, 300);
    ClickMouse(button, 300, 300);  // where the pointer already is: no move
    EXPECT_TRUE(saver.WaitForExit()) << "button " << static_cast<int>(button);
  }
}

TEST_F(SaverExit, MovesAlongOneAxisKeepItAndADiagonalOneEndsIt) {
  struct Path {
    const char* label;
    std::vector<std::pair<int, int>> sharingMoves;  // each shares x or y with (300, 300)
  };
  const Path paths[] = {
      {"straight down and up", {{300, 500}, {300, 100}, {300, 301}}},
      {"straight across", {{700, 300}, {20, 300}, {299, 300}}},
  };
  for (const Path& path : paths) {
    Process saver = StartSaver(u"/s", 300, 300);
    for (const auto& [x, y] : path.sharingMoves) MoveMouseTo(x, y);
    EXPECT_FALSE(saver.WaitForExit(kStillRunning)) << path.label << " ended the saver";
    MoveMouseTo(450, 520);
    EXPECT_TRUE(saver.WaitForExit()) << path.label << ", then a diagonal move";
  }
}

TEST_F(SaverExit, MovesOverTheOverlayFollowTheSameRule) {
  // The overlay comes up at opacity 10 after one second and stays.
  Process saver = StartSaver(u"/s", 512, 300, u" 1000");
  Window overlay = WaitForWindow(u"Glyphorama_G", kDefaultWait, /*mustBeVisible=*/true);
  ASSERT_TRUE(overlay);
  MoveMouseTo(512, 500);  // over the overlay, straight down
  MoveMouseTo(512, 200);
  EXPECT_FALSE(saver.WaitForExit(kStillRunning));
  MoveMouseTo(600, 450);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST_F(SaverExit, AKeyDuringThePauseEndsItOnceThePauseIsOver) {
  constexpr unsigned kNullMessage = 0;  // WM_NULL
  Process saver = StartSaver(u"/s", 300, 300, u" 20");  // three cycles
  Window overlay = WaitForWindow(u"Glyphorama_G", kDefaultWait, /*mustBeVisible=*/true);
  ASSERT_TRUE(overlay);
  // The last step of the first fade-out, then the pause, during which the
  // program answers no message.
  ASSERT_TRUE(WaitUntil([&] { return LayeredOpacity(overlay) == 5; }, kDefaultWait, Duration{1}));
  ASSERT_TRUE(WaitUntil([&] {
    return Exists(overlay) && !SendTo(overlay, kNullMessage, 0, 0, Duration{30});
  })) << "no pause after the fade-out";
  const auto pressed = std::chrono::steady_clock::now();
  PressKey(VirtualKey::kSpace);
  // A message sent now is answered when the pause is over (sent messages
  // are handled before input), so the key has not ended the program sooner,
  // nor cut the pause short: of its second, at most a small part had passed
  // when the key came.
  EXPECT_TRUE(SendTo(overlay, kNullMessage, 0, 0, Duration{5000}))
      << "the saver ended before the pause was over";
  const auto waited =
      std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - pressed);
  EXPECT_GE(waited.count(), 250) << "the key cut the pause short";
  EXPECT_TRUE(saver.WaitForExit()) << "the key of the pause was lost";
}

TEST_F(SaverExit, StartedWithoutArgumentsMovesNeverEndItButKeysDo) {
  Process saver = StartSaver(u"", 300, 300);
  for (const auto& [x, y] : {std::pair{500, 500}, {20, 700}, {900, 40}, {301, 299}}) {
    MoveMouseTo(x, y);
  }
  EXPECT_FALSE(saver.WaitForExit(kStillRunning)) << "a move ended the saver";
  ASSERT_TRUE(FocusWindow(saverWindow));
  PressKey(VirtualKey::kA);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST_F(SaverExit, StartedWithoutArgumentsAButtonEndsIt) {
  Process saver = StartSaver(u"", 300, 300);
  ClickMouse(MouseButton::kLeft, 640, 480);  // the move there changes nothing
  EXPECT_TRUE(saver.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
