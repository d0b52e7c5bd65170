#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "x11/driver/x11_driver.h"

namespace glyph::testing {

using std::chrono::milliseconds;

// A display, a window of the test's own and a picture folder for each test.
class HackTest : public ::testing::Test {
 public:
  // The art of the half-black, half-white picture on a window w wide:
  // inked cells on the left, paper on the right, a margin at the middle.
  static bool ShowsHalfArt(const Frame& f, int width) {
    const int middle = width / 2;
    return f.width == width && f.MeanGrey(0, 0, middle - 10, f.height / 2) < 128 &&
           f.MinGrey(0, 0, middle - 10, f.height / 2) < 20 &&
           f.MinGrey(middle + 10, 0, width, f.height) > 245;
  }

 protected:
  void SetUp() override {
    ASSERT_NE(display_.display(), nullptr) << "no X display (is Xvfb installed?)";
    ASSERT_FALSE(folder_.path().empty());
  }

  Window MakeWindow(int width, int height) { return display_.MakeWindow(width, height); }

  static std::string Hex(Window window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
  }

  std::unique_ptr<HackProcess> Start(Window window, std::vector<std::string> arguments,
                                     bool asNobody = false) {
    arguments.insert(arguments.begin(), {"--window-id", Hex(window)});
    return std::make_unique<HackProcess>(display_.name(), arguments,
                                         std::map<std::string, std::string>{}, false, asNobody);
  }

  // As Start, with the hack reporting every frame it puts out to
  // FramesReported().
  std::unique_ptr<HackProcess> StartReporting(Window window, std::vector<std::string> arguments,
                                              std::map<std::string, std::string> environment = {}) {
    arguments.insert(arguments.begin(), {"--window-id", Hex(window)});
    return StartReportingWith(arguments, environment);
  }
  // The same with only these arguments.
  std::unique_ptr<HackProcess> StartReportingWith(const std::vector<std::string>& arguments,
                                                  std::map<std::string, std::string> environment) {
    environment["GLYPHORAMA_FRAME_REPORT"] = ReportFile().string();
    return std::make_unique<HackProcess>(display_.name(), arguments, environment);
  }
  std::vector<ReportedFrame> FramesReported() const { return ReadFrameReport(ReportFile()); }

  std::optional<Frame> FrameOf(Window window) { return Grab(display_.display(), window); }

  // Waits for a frame that satisfies check; the last frame read.
  std::optional<Frame> WaitForFrame(Window window, milliseconds limit,
                                    const std::function<bool(const Frame&)>& check) {
    std::optional<Frame> frame;
    Eventually(limit, [&] {
      frame = FrameOf(window);
      return frame && check(*frame);
    });
    return frame;
  }

  // Waits for a frame that satisfies check; whether one came in time.
  // (WaitForFrame's frame is there even when the check never held.)
  bool ShowsWithin(Window window, milliseconds limit,
                   const std::function<bool(const Frame&)>& check) {
    return Eventually(limit, [&] {
      const std::optional<Frame> frame = FrameOf(window);
      return frame && check(*frame);
    });
  }

  // The art of the no-picture message: ink about the middle, paper along
  // the top and bottom, nothing of the window's black background.
  static bool ShowsMessage(const Frame& f) {
    const int band = f.height / 10;
    return f.MinGrey(0, 0, f.width, band) > 245 && f.MinGrey(0, f.height - band, f.width, f.height) > 245 &&
           f.MinGrey(0, band, f.width, f.height - band) < 20 &&
           f.MeanGrey(0, 0, f.width, f.height) > 180;
  }

  TestDisplay display_;
  TempFolder folder_;

 private:
  // Beside the picture folder, not in it, where the hack would list it.
  std::filesystem::path ReportFile() const { return reports_.path() / "frames"; }
  TempFolder reports_;
};

}  // namespace glyph::testing
