#pragma once
#include <cstddef>
#include <span>
#include <vector>

namespace glyph {

// A monitor's area in virtual-screen coordinates: the primary monitor's
// top-left corner is 0,0, a monitor left of or above it has negative
// coordinates.
struct MonitorArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool primary = false;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const MonitorArea&) const = default;
};

// The monitors that get a black cover window while the saver runs, so that
// no desktop shows anywhere: every monitor but the primary one, which the
// saver's own window covers (screenArea). A monitor without an area, one
// wholly inside screenArea (a mirror of the primary) and one listed before
// need none. In the order of the list.
std::vector<MonitorArea> CoverAreas(std::span<const MonitorArea> monitors,
                                    const MonitorArea& screenArea);

// What to do with the covers shown when the monitors change while the saver
// runs: a cover whose area is still wanted stays as it is (no flicker), the
// others close, and the wanted areas no cover shows yet open.
struct CoverChanges {
  std::vector<std::size_t> close;  // indexes into the shown covers
  std::vector<MonitorArea> open;
};
CoverChanges PlanCoverChanges(std::span<const MonitorArea> shown,
                              std::span<const MonitorArea> wanted);

// A point of a cover's client area in virtual-screen coordinates, the ones
// the saver's own window measures mouse moves in (it stands at 0,0), so
// that one exit rule serves every monitor.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint CoverPointOnScreen(const MonitorArea& cover, int clientX, int clientY);

// The part of a window at (left, top) of width x height that lies on the
// screen area, in the window's own coordinates (empty when none does). The
// fading picture may be larger than the primary monitor; clipped to this,
// it never spills onto a monitor beside it.
MonitorArea VisiblePart(int left, int top, int width, int height, const MonitorArea& screenArea);

}  // namespace glyph
