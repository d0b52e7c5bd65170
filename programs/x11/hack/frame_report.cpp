/*
 * Appends a text line per frame to an open file, where a descriptor of -1 means that reporting is
 * off.
 */
#include "x11/hack/frame_report.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace glyph::x11 {

FrameReport::FrameReport() {
  const char* path = std::getenv("GLYPHORAMA_FRAME_REPORT");
  if (path && path[0]) fd_ = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

FrameReport::~FrameReport() {
  if (fd_ >= 0) close(fd_);
}

void FrameReport::Frame(int width, int height, int opacity) {
  if (fd_ < 0) return;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  char line[80];
  // The longest line fits: 20 characters for the time, 11 for each int and 4 separators make 59 at
  // most with room to spare.
  const int length = std::snprintf(line, sizeof line, "%lld %d %d %d\n",
                                   static_cast<long long>(ms.count()), width, height, opacity);
  // One write a line, so that a reader never sees half of one.
  if (length > 0 && write(fd_, line, static_cast<std::size_t>(length)) < 0) {
    // One failed write ends reporting for good, and -1 keeps the destructor from closing the
    // descriptor twice.
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace glyph::x11
