#include <signal.h>

#include <map>

#include "x11/hack/hack_fixture.h"

namespace glyph::testing {
namespace {

enum class Ending { kDestroyWindow, kSigterm };

struct EndingCase {
  const char* name;
  Ending ending;
  int signal;  // that ended the process; 0: it exited with code 0
};

// A saver stops its hack by destroying the window or by SIGTERM, in the
// middle of a fade as anywhere else: the hack ends at once, with code 0,
// or after its cleanup by SIGTERM itself, as the saver that sent it
// expects.
TEST_F(HackTest, EndsAtOnceWithCodeZeroOrByTheSignal) {
  const EndingCase cases[] = {{"window destroyed", Ending::kDestroyWindow, 0},
                              {"SIGTERM", Ending::kSigterm, SIGTERM}};
  folder_.Add("grey96-400x300.jpg");
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "10"});
    // Running and drawing: the fade has begun.
    ASSERT_TRUE(ShowsWithin(window, milliseconds(5000), [](const Frame& f) {
      return f.MaxGrey(0, 0, f.width, f.height) < 250 && f.MaxGrey(0, 0, f.width, f.height) > 96;
    }));
    if (c.ending == Ending::kDestroyWindow) {
      XDestroyWindow(display_.display(), window);
      XSync(display_.display(), False);
    } else {
      hack->Signal(SIGTERM);
    }
    ASSERT_TRUE(hack->WaitExit(milliseconds(1000)));
    EXPECT_EQ(hack->EndSignal(), c.signal);
    if (c.signal == 0) {
      EXPECT_EQ(hack->WaitExit(milliseconds(0)), 0);
    }
    EXPECT_EQ(hack->Stderr(), "");
  }
}

struct LineCase {
  const char* name;
  std::vector<std::string> arguments;
  int code;
  bool usageOnStderr;
  bool usageOnStdout;
};

TEST_F(HackTest, CommandLinesItDoesNotUnderstandGiveTheUsageAndCodeTwo) {
  const LineCase cases[] = {
      {"unknown option", {"--sparkle"}, 2, true, false},
      {"bad number", {"--fades", "many"}, 2, true, false},
      {"bad window id", {"--window-id", "window"}, 2, true, false},
      {"empty geometry", {"--window", "--geometry", "0x0"}, 2, true, false},
      {"no height", {"--window", "--geometry", "320x0+0+0"}, 2, true, false},
      {"unreadable geometry", {"--window", "--geometry", "large"}, 2, true, false},
      {"help", {"--help"}, 0, false, true},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    HackProcess hack(display_.name(), c.arguments);
    EXPECT_EQ(hack.WaitExit(milliseconds(5000)), c.code);
    EXPECT_EQ(hack.Stderr().find("usage: glyphorama") != std::string::npos, c.usageOnStderr);
    EXPECT_EQ(hack.Stdout().find("usage: glyphorama") != std::string::npos, c.usageOnStdout);
  }
}

struct MissingWindowCase {
  const char* name;
  std::vector<std::string> arguments;
  std::map<std::string, std::string> environment;
};

// A window id that names no window is a mistake in how the hack was
// started: it says so and ends with code 1 instead of waiting for nothing.
TEST_F(HackTest, AWindowThatIsNotThereEndsWithCodeOne) {
  const std::string missing = "0x1fffffff";
  const MissingWindowCase cases[] = {
      {"--window-id", {"--window-id", missing}, {}},
      {"--root with the saver's window", {"--root"}, {{"XSCREENSAVER_WINDOW", missing}}},
      {"the saver's window alone", {}, {{"XSCREENSAVER_WINDOW", missing}}},
  };
  for (const MissingWindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--folder", folder_.path().string()});
    HackProcess hack(display_.name(), arguments, c.environment);
    EXPECT_EQ(hack.WaitExit(milliseconds(5000)), 1);
    EXPECT_NE(hack.Stderr().find("no window " + missing), std::string::npos) << hack.Stderr();
  }
}

// One instance per monitor: several run at once, each on its own window,
// sharing nothing; ending one leaves the others running.
TEST_F(HackTest, SeveralInstancesRunAtOnce) {
  folder_.Add("half-400x300.jpg");
  const Window left = MakeWindow(320, 240);
  const Window right = MakeWindow(320, 240);
  // Side by side: a window under another has nothing of its own to read.
  XMoveWindow(display_.display(), right, 320, 0);
  XSync(display_.display(), False);
  auto first = Start(left, {"--folder", folder_.path().string(), "--fade-speed", "0"});
  auto second = Start(right, {"--folder", folder_.path().string(), "--fade-speed", "0"});
  for (Window window : {left, right}) {
    EXPECT_TRUE(ShowsWithin(window, milliseconds(5000),
                            [](const Frame& f) { return ShowsHalfArt(f, 320); }));
  }
  first->Signal(SIGTERM);
  EXPECT_TRUE(first->WaitExit(milliseconds(1000)));
  EXPECT_EQ(first->EndSignal(), SIGTERM);
  EXPECT_TRUE(second->Running());
}

}  // namespace
}  // namespace glyph::testing
