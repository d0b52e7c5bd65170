#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "saver/monitor_covers.h"
#include "saver/saver_screen.h"
#include "scr/win32/window_routing.h"

namespace glyph::win32 {

// The monitors the system has now, in virtual-screen coordinates.
std::vector<MonitorArea> SystemMonitors();

// The black, topmost, borderless windows over every monitor but the
// primary one while the saver runs, so that no desktop shows on any screen.
// Input over them ends the saver by its own exit rules, mouse moves
// measured on the virtual screen as over the saver's window (which stands
// at 0,0). They follow the monitors when these change.
class MonitorCovers final {
 public:
  MonitorCovers(HINSTANCE instance, SaverScreen& screen);
  ~MonitorCovers();
  MonitorCovers(const MonitorCovers&) = delete;
  MonitorCovers& operator=(const MonitorCovers&) = delete;

  // Shows a cover on each monitor of `monitors` that needs one and closes
  // the covers of monitors that are gone; `saver` is the saver's window,
  // which stays above them. Covers that cannot be made are left out.
  void Follow(const std::vector<MonitorArea>& monitors, HWND saver);
  void CloseAll();

  std::size_t Count() const { return covers_.size(); }

  static constexpr wchar_t kClassName[] = L"GlyphoramaCover";

 private:
  class Cover;

  HINSTANCE instance_;
  SaverScreen& screen_;
  std::vector<std::unique_ptr<Cover>> covers_;
};

}  // namespace glyph::win32
