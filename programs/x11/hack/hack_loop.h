#pragma once
#include <X11/Xlib.h>

#include "x11/show/frame_composer.h"
#include "x11/show/slide_show.h"

namespace glyph::x11 {

// The program's event loop on one window: it polls the X connection and
// the end-signal pipe with the deadline the slide show gives, so that it
// never waits longer than the show allows and never sleeps through an end.
//
// On a borrowed window (the saver's, or one named by --window-id) it asks
// only for structure and exposure events: another client, the saver, may
// hold the button events, and asking for them too would be refused. On a
// window of its own q, Escape, a mouse button and closing the window end
// it. A destroyed window or an end signal ends it with exit code 0.
class HackLoop {
 public:
  HackLoop(Display* display, Window window, bool borrowed, SlideShow& show, int endSignalFd);

  // Runs until the end; the exit code.
  int Run();
  // The end signal that ended the run; 0 for any other end.
  int EndSignal() const { return endSignal_; }

 private:
  enum class Step { kGoOn, kEnd };
  Step HandleEvent(XEvent& event);

  Display* display_;
  Window window_;
  bool borrowed_;
  SlideShow& show_;
  int endSignalFd_;
  int endSignal_ = 0;
  Atom deleteWindow_ = None;

  int width_ = 0, height_ = 0;
  bool resized_ = false;
  bool exposed_ = false;
  FrameComposer composer_;
};

}  // namespace glyph::x11
