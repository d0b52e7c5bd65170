#include "x11/hack/hack_fixture.h"

#include <cstdlib>
#include <map>
#include <string>

#ifdef GLYPH_HAVE_XRES
#include <X11/extensions/XRes.h>
#endif

namespace glyph::testing {
namespace {

// Server resources by type, summed over every client but this test's own.
std::optional<std::map<std::string, int>> ServerResources(Display* display) {
#ifdef GLYPH_HAVE_XRES
  int event = 0, error = 0;
  if (!XResQueryExtension(display, &event, &error)) return std::nullopt;
  int clientCount = 0;
  XResClient* clients = nullptr;
  if (!XResQueryClients(display, &clientCount, &clients)) return std::nullopt;
  // Our own client owns the id base of the windows we make.
  const XID ownBase = XAllocID(display) & ~0x1FFFFFul;
  std::map<std::string, int> totals;
  for (int i = 0; i < clientCount; ++i) {
    if ((clients[i].resource_base & ~0x1FFFFFul) == ownBase) continue;
    int typeCount = 0;
    XResType* types = nullptr;
    if (!XResQueryClientResources(display, clients[i].resource_base, &typeCount, &types)) continue;
    for (int t = 0; t < typeCount; ++t) {
      char* name = XGetAtomName(display, types[t].resource_type);
      totals[name ? name : "?"] += static_cast<int>(types[t].count);
      if (name) XFree(name);
    }
    XFree(types);
  }
  XFree(clients);
  return totals;
#else
  (void)display;
  return std::nullopt;
#endif
}

// AddressSanitizer holds freed memory back to catch its later use, so the
// resident size of a sanitized hack grows by design; that hack runs here
// without the hold (its leaks are still reported when it ends).
std::map<std::string, std::string> MemoryReturnedWhenFreed() {
#if defined(__SANITIZE_ADDRESS__)
  const char* options = std::getenv("ASAN_OPTIONS");
  return {{"ASAN_OPTIONS", std::string(options ? options : "") +
                               ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0"}};
#else
  return {};
#endif
}

// Many slides and fades in a short time: memory and server resources stay
// where they were after the first slides.
TEST_F(HackTest, MemoryAndServerResourcesDoNotGrowOverALongFastRun) {
  folder_.Add("half-400x300.jpg", "a.jpg");
  folder_.Add("grey96-400x300.jpg", "b.jpg");
  folder_.Add("grey160-400x300.jpg", "c.jpg");
  const Window window = MakeWindow(320, 240);
  auto hack = StartReporting(
      window, {"--folder", folder_.path().string(), "--fade-speed", "1", "--fades", "1"},
      MemoryReturnedWhenFreed());
  ASSERT_TRUE(
      ShowsWithin(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); }));
  // The slides shown so far, counted from the frames the hack reports: a
  // fade starts (the picture comes over the art) once a slide.
  const auto slides = [&] {
    int count = 0, opacity = 0;
    for (const ReportedFrame& f : FramesReported()) {
      if (opacity == 0 && f.opacity > 0) ++count;
      opacity = f.opacity;
    }
    return count;
  };
  // A slide comes about every 2 s (52 ticks of 10 ms, the pause, the slide
  // timer); each wait below allows five times that for every slide. Both
  // counts are taken as a slide begins, so they see the hack at one point of
  // its cycle. By the fourth slide every picture has been loaded once.
  ASSERT_TRUE(Eventually(milliseconds(40000), [&] { return slides() >= 4; }));
  const std::optional<long> early = ResidentKb(hack->pid());
  const auto earlyResources = ServerResources(display_.display());
  // Six slides more, two of each picture.
  ASSERT_TRUE(Eventually(milliseconds(60000), [&] { return slides() >= 10; }));
  const std::optional<long> late = ResidentKb(hack->pid());
  const auto lateResources = ServerResources(display_.display());
  ASSERT_TRUE(hack->Running());
  ASSERT_TRUE(early && late);
  EXPECT_LT(*late - *early, 1024) << "VmRSS " << *early << " kB, later " << *late << " kB";
  if (!earlyResources || !lateResources) {
    GTEST_SKIP() << "the server offers no X-Resource extension: resources not counted";
  }
  EXPECT_EQ(*lateResources, *earlyResources);
}

}  // namespace
}  // namespace glyph::testing
