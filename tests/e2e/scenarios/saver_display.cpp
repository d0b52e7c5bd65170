// The saver on the screen: the full-screen art window, the fading overlay
// and the slide from one picture to the next.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "driver/driver.h"
#include "scenarios/saver_scenario_kit.h"

namespace glyph::e2e {
namespace {

using namespace saver_kit;

// The opacities of one fade cycle.
std::vector<int> OneCycle() {
  std::vector<int> seq;
  for (int a = 10; a <= 250; a += 10) seq.push_back(a);
  seq.push_back(255);
  for (int a = 245; a >= 5; a -= 10) seq.push_back(a);
  return seq;
}

TEST(SaverDisplay, CoversTheScreenTopmostWithTheArtOfThePicture) {
  ProgramCopy program("cover");
  const std::u16string folder = program.Subfolder(u"pics");
  MakePictureFolder(folder, {{u"left.bmp", HalfBlackPortrait(true)}});
  // FadeSpeed 0: the overlay never shows, so the whole screen is art.
  ASSERT_TRUE(program.WriteSettings({{kFolderKey, folder}, {kFadeSpeedKey, u" 0"}}));

  Process saver = program.Start(u"/s");
  Window window = WaitForWindow(u"Glyphorama_S", kDefaultWait, /*mustBeVisible=*/true);
  ASSERT_TRUE(window) << "no saver window";
  EXPECT_EQ(WindowRect(window), ScreenRect());
  EXPECT_TRUE(IsTopmost(window));
  EXPECT_TRUE(Style(window) & style::kPopup);
  EXPECT_FALSE(Style(window) & (style::kCaption | style::kThickFrame | style::kSysMenu));
  EXPECT_TRUE(ExStyle(window) & style::kExToolWindow) << "must stay out of the task bar";

  // The art: dense ink where the picture is black (left), none where it
  // is white (right).
  Strips strips{};
  const bool art = WaitUntil([&] {
    strips = ArtStrips();
    return strips.left > 0.25 && strips.right < 0.02;
  });
  EXPECT_TRUE(art) << "ink left " << strips.left << ", right " << strips.right << "; dumped to "
                   << ToUtf8(DumpForDebugging(CaptureScreen(ScreenRect()), "saver-cover"));
  // Characters only: every pixel is the text colour or the window colour.
  const Pixels all = CaptureScreen(ScreenRect());
  size_t other = 0;
  for (std::uint32_t c : all.data) other += c != Rgb(0, 0, 0) && c != Rgb(255, 255, 255);
  EXPECT_EQ(other, 0u);

  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST(SaverDisplay, OverlayFadesInAndOutWithTheExactOpacities) {
  ProgramCopy program("fade");
  const std::u16string folder = TwoPortraitFolder(program);
  // Slow steps, so that every one is seen; two cycles.
  ASSERT_TRUE(program.WriteSettings(
      {{kFolderKey, folder}, {kFadeCountKey, u" 2"}, {kFadeSpeedKey, u" 60"}}));

  Process saver = program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true));
  Window overlay = WaitForWindow(u"Glyphorama_G");
  ASSERT_TRUE(overlay) << "no overlay window";
  EXPECT_TRUE(ExStyle(overlay) & style::kExLayered);
  EXPECT_TRUE(IsTopmost(overlay));
  EXPECT_TRUE(ExStyle(overlay) & style::kExToolWindow);
  // Centred, sized to the fitted 3:4 picture.
  const Rect screen = ScreenRect();
  const int width = screen.Height() * 3 / 4;
  const Rect centred{(screen.Width() - width) / 2, 0, (screen.Width() - width) / 2 + width,
                     screen.Height()};

  // Every change of opacity with the time it was seen, until the second
  // cycle has started.
  struct Seen {
    int opacity;
    std::chrono::steady_clock::time_point at;
    bool visible;
  };
  const std::vector<int> cycle = OneCycle();
  std::vector<Seen> seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline && Exists(overlay)) {
    const std::optional<int> opacity = LayeredOpacity(overlay);
    // Sampling starts as soon as the window exists, so that a loaded
    // machine cannot hide the first step; until that step the window's
    // opacity is still the one it was made with.
    if (opacity && seen.empty() && *opacity == 0) continue;
    if (opacity && (seen.empty() || seen.back().opacity != *opacity)) {
      seen.push_back({*opacity, std::chrono::steady_clock::now(), IsVisible(overlay)});
      if (seen.size() >= cycle.size() + 2 && seen.back().opacity == 20) break;
    }
  }
  // Placed by its load, which came before the first step.
  EXPECT_EQ(WindowRect(overlay), centred) << ::testing::PrintToString(WindowRect(overlay));
  std::vector<int> values;
  for (const Seen& s : seen) values.push_back(s.opacity);
  ASSERT_GE(values.size(), cycle.size() + 1) << ::testing::PrintToString(values);
  EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + cycle.size()), cycle)
      << ::testing::PrintToString(values);
  EXPECT_TRUE(seen[1].visible) << "shown from its first opacity on";
  // After the last step (5) the window waits a second before it starts over
  // (at 0, or straight at 10 when the 0 passed too quickly to be seen).
  const Seen& after = seen[cycle.size()];
  EXPECT_TRUE(after.opacity == 0 || after.opacity == 10) << after.opacity;
  const auto pause = std::chrono::duration_cast<std::chrono::milliseconds>(
      after.at - seen[cycle.size() - 1].at);
  EXPECT_GE(pause.count(), 950) << "the pause after a fade-out";

  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

TEST(SaverDisplay, TheArtChangesToTheNextPictureAfterFadeCountCycles) {
  ProgramCopy program("slide");
  const std::u16string folder = TwoPortraitFolder(program);
  ASSERT_TRUE(program.WriteSettings(
      {{kFolderKey, folder}, {kFadeCountKey, u" 2"}, {kFadeSpeedKey, u" 1"}}));

  Process saver = program.Start(u"/s");
  ASSERT_TRUE(WaitForWindow(u"Glyphorama_S", kDefaultWait, true));
  Strips strips{};
  EXPECT_TRUE(WaitUntil([&] {
    strips = ArtStrips();
    return strips.left > 0.25 && strips.right < 0.02;
  })) << "first picture: ink left " << strips.left << ", right " << strips.right;

  // Count the overlay's fade cycles (visits of opacity 255) until the art
  // shows the second picture, black on the right.
  Window firstOverlay = WaitForWindow(u"Glyphorama_G");
  ASSERT_TRUE(firstOverlay);
  int peaks = 0;
  bool wasOpaque = false;
  bool changed = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Exists(firstOverlay)) {
      const bool opaque = LayeredOpacity(firstOverlay) == 255;
      if (opaque && !wasOpaque) ++peaks;
      wasOpaque = opaque;
      continue;
    }
    strips = ArtStrips();
    if (strips.right > 0.25 && strips.left < 0.02) {
      changed = true;
      break;
    }
  }
  EXPECT_TRUE(changed) << "second picture: ink left " << strips.left << ", right "
                       << strips.right;
  EXPECT_EQ(peaks, 2) << "the first overlay's fade cycles";
  // A fresh overlay for the new picture.
  Window secondOverlay = WaitForWindow(u"Glyphorama_G");
  EXPECT_TRUE(secondOverlay);
  EXPECT_NE(secondOverlay, firstOverlay);

  PressKey(VirtualKey::kSpace);
  EXPECT_TRUE(saver.WaitForExit());
}

}  // namespace
}  // namespace glyph::e2e
