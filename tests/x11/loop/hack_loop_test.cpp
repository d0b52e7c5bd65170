// GoogleTest before Xlib, whose macros (None, Bool) its names would meet.
#include <gtest/gtest.h>

#include "x11/hack/hack_loop.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "support/fake_random_source.h"
#include "support/fake_text.h"
#include "x11/driver/x11_driver.h"
#include "x11/scan/background_scan.h"
#include "x11/scan/picture_walk.h"
#include "x11/show/slide_show.h"

namespace glyph::x11 {
namespace {

// The fake text service, which runs `act` before each font it makes: the
// slide show makes fonts only to print its message, from inside the loop.
class ActingText final : public TextService {
 public:
  std::function<void()> act;

  std::unique_ptr<Font> CreateFont(std::u16string_view face, double points, bool fixedPitch,
                                   TextQuality quality) override {
    if (act) act();
    return fake_.CreateFont(face, points, fixedPitch, quality);
  }

 private:
  glyph::testing::FakeTextService fake_{2, 4, {{u'\u2588', 8}}};
};

class NoPictures final : public PictureLoader {
 public:
  bool Load(const std::u16string&, Surface&, PictureSize*, int, int) override { return false; }
};

// The loop on a window of the rig's display, over its own connection,
// showing an empty folder: the message stands in the window, and its art
// is printed anew whenever the window's size changes.
class HackLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(display_.display(), nullptr) << "no X display (is Xvfb installed?)";
    loopDisplay_ = XOpenDisplay(display_.name().c_str());
    ASSERT_NE(loopDisplay_, nullptr);
    window_ = display_.MakeWindow(400, 300);
    ASSERT_EQ(pipe(endPipe_), 0);
  }
  void TearDown() override {
    if (loopDisplay_) XCloseDisplay(loopDisplay_);
    for (int fd : endPipe_) {
      if (fd >= 0) close(fd);
    }
  }

  // Resizes the window over the loop's connection and waits for the
  // server's answer, which brings the ConfigureNotify into Xlib's queue.
  void ResizeQueued(int width, int height) {
    XResizeWindow(loopDisplay_, window_, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(loopDisplay_, False);
  }

  glyph::testing::TestDisplay display_;
  glyph::testing::TempFolder folder_;
  Display* loopDisplay_ = nullptr;
  Window window_ = None;
  int endPipe_[2] = {-1, -1};
  SaverSettings settings_{.fadeSpeed = 10, .imageFolder = folder_.path().u16string()};
  BackgroundScan scan_{PictureWalk(folder_.path().string(), {{"bmp"}, false})};
  ActingText text_;
  NoPictures pictures_;
  glyph::testing::FakeRandomSource random_;
};

// An event Xlib reads off the connection while the loop draws or talks to
// the server sits in Xlib's queue, where poll cannot see it: the loop must
// handle it before it waits, not once the wait has run out.
TEST_F(HackLoopTest, AnEventXlibQueuedDuringAStepIsHandledBeforeTheLoopWaits) {
  enum { kFirstMessage, kFirstResizeQueued, kSecondResizeQueued } stage = kFirstMessage;
  text_.act = [&] {
    if (stage == kFirstMessage) {
      // Wherever the first message is printed, a first resize follows it.
      ResizeQueued(300, 200);
      stage = kFirstResizeQueued;
    } else if (stage == kFirstResizeQueued && XQLength(loopDisplay_) == 0) {
      // The loop has taken the first resize off the queue and lays the
      // message out for it: a step between its reading of the events and
      // its wait. A second resize queued now, and the end asked for, are
      // handled in that order only if the loop looks at the queue first.
      ResizeQueued(200, 150);
      ASSERT_EQ(write(endPipe_[1], "x", 1), 1);
      stage = kSecondResizeQueued;
    }
  };
  SlideShow show(settings_, scan_, text_, pictures_, nullptr, random_,
                 ShowOptions{.folder = folder_.path().u16string()});
  HackLoop loop(loopDisplay_, window_, /*borrowed=*/true, show, endPipe_[0]);
  EXPECT_EQ(loop.Run(), 0);
  ASSERT_EQ(stage, kSecondResizeQueued);
  EXPECT_EQ(show.Art().Width(), 200);
  EXPECT_EQ(show.Art().Height(), 150);
}

}  // namespace
}  // namespace glyph::x11
