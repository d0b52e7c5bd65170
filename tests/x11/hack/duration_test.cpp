#include <string>
#include <vector>

#include "x11/hack/hack_fixture.h"

namespace glyph::testing {
namespace {

struct DurationCase {
  const char* name;
  const char* fades;
  std::vector<std::string> arguments;
  long spacingMs;  // between one picture's art and the next
};

// How long a picture stays, read from the frames the hack sends: each new
// art is a drawing of the whole window, stamped with the server's time
// when it came (a fade step draws only the picture's rectangle, which the
// portrait picture keeps to the middle of the window). Without --duration
// one fade of 52 steps of 10 ms and its 1 s pause end before the second
// slide check, every 2 s; --duration 3 spreads them over 3 s.
TEST_F(HackTest, DurationSpacesThePictureChangesAsAsked) {
  const DurationCase cases[] = {
      {"the saver's own timing", "1", {}, 2000},
      {"--duration 3", "1", {"--duration", "3"}, 3000},
      {"--duration 4 with three fades", "3", {"--duration", "4"}, 4000},
  };
  for (const DurationCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Add("half-200x300.jpg");
    const Window window = MakeWindow(320, 240);
    DamageWatch watch(display_.display(), window);
    ASSERT_TRUE(watch.Available()) << "no DAMAGE extension";
    std::vector<std::string> arguments = {
        "--folder", folder.path().string(), "--fade-speed", "10", "--fades", c.fades};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    auto hack = Start(window, arguments);
    // The times of the whole-window drawings after the first art, which
    // follows the paper of the start at once.
    std::vector<unsigned long> arts;
    const auto wholeWindows = [&](const std::vector<DamageWatch::Drawing>& drawings) {
      arts.clear();
      for (const DamageWatch::Drawing& d : drawings) {
        if (d.width != 320 || d.height != 240) continue;
        if (!arts.empty() && d.serverTimeMs - arts.back() < 500)
          arts.back() = d.serverTimeMs;
        else
          arts.push_back(d.serverTimeMs);
      }
      return arts.size() >= 4;
    };
    watch.Read(milliseconds(4 * c.spacingMs + 5000), wholeWindows);
    ASSERT_GE(arts.size(), 4u);
    for (std::size_t i = 1; i < arts.size(); ++i) {
      const long spacing = static_cast<long>(arts[i] - arts[i - 1]);
      // Pictures change only at a slide check, once a second, so a wrong
      // timing is off by whole seconds; a loaded machine delays a change by
      // a fraction of one (262 ms seen under the sanitizers).
      EXPECT_NEAR(spacing, c.spacingMs, 450) << "between art " << i << " and " << i + 1;
    }
  }
}

}  // namespace
}  // namespace glyph::testing
