/*
 * Redraws one counter in place, at a limited rate; shown_ records whether it is on screen, so that
 * Wipe erases only what Update drew.
 */
#include "art/command/progress_line.h"

#include <string>

namespace glyph::art {

// start_ calls now_, so now_ must stay declared before it in the class.
ProgressLine::ProgressLine(std::ostream& err, bool enabled, std::size_t total, Now now)
    : err_(err), enabled_(enabled), total_(total), now_(std::move(now)), start_(now_()) {}

void ProgressLine::Update(std::size_t done) {
  done_ = done;
  if (!enabled_) return;
  const Clock::time_point now = now_();
  if (now - start_ < std::chrono::seconds(1)) return;
  // A tenth of a second between redraws is smooth enough and costs nothing.
  if (shown_ && now - drawn_ < std::chrono::milliseconds(100)) return;
  err_ << "\rglyphorama-art: " << done_ << '/' << total_ << " pictures" << std::flush;
  drawn_ = now;
  shown_ = true;
}

void ProgressLine::Wipe() {
  if (!shown_) return;
  err_ << "\r\x1b[K" << std::flush;
  shown_ = false;
  drawn_ = {};
}

}  // namespace glyph::art
