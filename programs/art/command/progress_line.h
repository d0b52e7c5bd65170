#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>

namespace glyph::art {

// "glyphorama-art: 12/340 pictures" on standard error while a long run
// goes on. Shown only on a terminal and only once the run has taken more
// than a second, so short runs and redirected output never see it; drawn
// over itself with CR and wiped before anything else is written there.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;
  ProgressLine(std::ostream& err, bool enabled, std::size_t total, Now now = Clock::now);

  void Update(std::size_t done);
  void Wipe();  // before another line goes to standard error, and at the end

 private:
  std::ostream& err_;
  bool enabled_;
  std::size_t total_;
  Now now_;
  std::size_t done_ = 0;
  Clock::time_point start_;
  Clock::time_point drawn_{};
  bool shown_ = false;
};

}  // namespace glyph::art
