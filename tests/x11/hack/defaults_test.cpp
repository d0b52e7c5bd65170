#include <algorithm>
#include <filesystem>

#include "x11/hack/hack_fixture.h"

namespace glyph::testing {
namespace {

// A run without options, as a saver starts a hack written bare: the saver's
// window from XSCREENSAVER_WINDOW, the pictures of ~/Pictures, and the
// Windows program's default settings: in order (the first picture by name
// shows first), three fade cycles for each slide, a fade step about every
// 10 ms (FadeSpeed 1). What is seen is read from the frames the hack
// reports and from the window.
TEST_F(HackTest, WithoutOptionsItRunsTheWindowsProgramsDefaults) {
  TempFolder home;
  const std::filesystem::path pictures = home.path() / "Pictures";
  std::filesystem::create_directory(pictures);
  // The half-black picture first by name, then a light grey, then dark
  // greys: a random order would begin with the first two once in twenty.
  const std::filesystem::path made(GLYPH_X11_PICTURES);
  std::filesystem::copy_file(made / "half-400x300.jpg", pictures / "a.jpg");
  std::filesystem::copy_file(made / "grey160-400x300.jpg", pictures / "b.jpg");
  for (const char* name : {"c.jpg", "d.jpg", "e.jpg"}) {
    std::filesystem::copy_file(std::filesystem::path(GLYPH_X11_PICTURES) / "grey96-400x300.jpg",
                               pictures / name);
  }
  const Window window = MakeWindow(320, 240);
  auto hack = StartReportingWith({}, {{"XSCREENSAVER_WINDOW", Hex(window)},
                                      {"HOME", home.path().string()},
                                      {"XDG_CONFIG_HOME", (home.path() / ".config").string()}});
  ASSERT_TRUE(ShowsWithin(window, milliseconds(10000), [](const Frame& f) {
    return ShowsHalfArt(f, 320);
  })) << "the first picture by name is not the first shown";

  // The first slide: from the first frame with the picture over the art to
  // the first after it with the art alone. Three cycles of 52 steps of
  // 10 ms and their pauses take about 5 s: waited for up to 60 s.
  std::vector<ReportedFrame> slide;
  ASSERT_TRUE(Eventually(milliseconds(60000), [&] {
    slide.clear();
    for (const ReportedFrame& f : FramesReported()) {
      if (f.opacity > 0) slide.push_back(f);
      if (f.opacity == 0 && !slide.empty()) return true;
    }
    return false;
  })) << "the first slide did not end";
  const int tops = static_cast<int>(std::count_if(
      slide.begin(), slide.end(), [](const ReportedFrame& f) { return f.opacity == 255; }));
  EXPECT_EQ(tops, 3) << "fade cycles in one slide";
  std::vector<long long> steps;
  for (std::size_t i = 0; i + 1 < slide.size(); ++i) {
    if (slide[i].opacity != 5 && slide[i + 1].opacity != slide[i].opacity) {
      steps.push_back(slide[i + 1].ms - slide[i].ms);
    }
  }
  ASSERT_FALSE(steps.empty());
  std::sort(steps.begin(), steps.end());
  // FadeSpeed 1 steps every 10 ms; the next speed a default could have,
  // 40 ms or more, is told apart on any machine.
  EXPECT_GE(steps[steps.size() / 2], 5);
  EXPECT_LT(steps[steps.size() / 2], 30);
  // The next slide's art is the light grey's.
  EXPECT_TRUE(ShowsWithin(window, milliseconds(20000), [](const Frame& f) {
    return !ShowsHalfArt(f, 320) && f.MeanGrey(0, 0, f.width, f.height) > 128;
  })) << "the second picture by name is not the second shown";
  EXPECT_TRUE(hack->Running());
}

}  // namespace
}  // namespace glyph::testing
