/*
 * Works out with plain rectangles which monitors need a cover, how the covers shown should change,
 * and how cover and window coordinates relate to the screen. It opens and closes no window and
 * keeps nothing between calls. CoverAreas yields a list that can serve as the wanted side of
 * PlanCoverChanges, whose close indexes hold only while the shown list stays unchanged.
 */
#include "saver/monitor_covers.h"

#include <algorithm>

namespace glyph {
namespace {

// Leaves out the primary flag, unlike operator==, so a monitor that merely becomes or stops being
// primary keeps its cover.
bool SameArea(const MonitorArea& a, const MonitorArea& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Inside(const MonitorArea& inner, const MonitorArea& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Holds(std::span<const MonitorArea> areas, const MonitorArea& area) {
  return std::any_of(areas.begin(), areas.end(),
                     [&](const MonitorArea& other) { return SameArea(other, area); });
}

}  // namespace

std::vector<MonitorArea> CoverAreas(std::span<const MonitorArea> monitors,
                                    const MonitorArea& screenArea) {
  std::vector<MonitorArea> covers;
  for (const MonitorArea& monitor : monitors) {
    if (monitor.Width() <= 0 || monitor.Height() <= 0) continue;
    // Checking against the covers gathered so far keeps the first of several monitors with one
    // area.
    if (Inside(monitor, screenArea) || Holds(covers, monitor)) continue;
    covers.push_back(monitor);
  }
  return covers;
}

CoverChanges PlanCoverChanges(std::span<const MonitorArea> shown,
                              std::span<const MonitorArea> wanted) {
  CoverChanges changes;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // A second cover of one area closes too.
    const bool earlierTwin =
        std::any_of(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(i),
                    [&](const MonitorArea& other) { return SameArea(other, shown[i]); });
    // The indexes come out ascending, so a caller erasing by them must go from the last to the
    // first, or the later ones shift.
    if (earlierTwin || !Holds(wanted, shown[i])) changes.close.push_back(i);
  }
  for (const MonitorArea& area : wanted) {
    if (!Holds(shown, area) && !Holds(changes.open, area)) changes.open.push_back(area);
  }
  return changes;
}

ScreenPoint CoverPointOnScreen(const MonitorArea& cover, int clientX, int clientY) {
  return {cover.left + clientX, cover.top + clientY};
}

MonitorArea VisiblePart(int left, int top, int width, int height, const MonitorArea& screenArea) {
  MonitorArea part;
  // A window at -100, 1224 wide, on a screen from 0 to 1024 gives left 100 and right 1124: the
  // middle 1024 pixels.
  part.left = std::max(left, screenArea.left) - left;
  part.top = std::max(top, screenArea.top) - top;
  part.right = std::min(left + width, screenArea.right) - left;
  part.bottom = std::min(top + height, screenArea.bottom) - top;
  // Without overlap the edges meet or cross; all zeros replace them, so no negative size gets out.
  if (part.right <= part.left || part.bottom <= part.top) return {};
  return part;
}

}  // namespace glyph
