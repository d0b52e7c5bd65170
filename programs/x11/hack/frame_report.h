#pragma once
#include <string>

namespace glyph::x11 {

// A line for every frame the hack puts on its window, for the tests: they
// read each step of a fade from it, which no reading back of the window
// can be sure to see on a busy machine. The file is named by the
// environment variable GLYPHORAMA_FRAME_REPORT; without it nothing is
// written. A line is "MS WIDTH HEIGHT OPACITY": the steady clock's
// milliseconds when the frame went out, the frame's size and the opacity of
// the picture in it (0 for the art alone).
class FrameReport {
 public:
  FrameReport();
  ~FrameReport();
  FrameReport(const FrameReport&) = delete;
  FrameReport& operator=(const FrameReport&) = delete;

  void Frame(int width, int height, int opacity);

 private:
  int fd_ = -1;
};

}  // namespace glyph::x11
