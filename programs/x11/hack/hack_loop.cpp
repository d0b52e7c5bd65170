/*
 * Runs a slide show on one X window until an event or a signal ends it. Each round drains the
 * queued events, applies a pending resize, lets the show do its due work, presents a frame if
 * something changed and then polls until the show's next deadline. HandleEvent only records new
 * sizes and exposures in members that Run acts on afterwards, so a burst of events costs one
 * resize and one frame.
 */
#include "x11/hack/hack_loop.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/x11/frame_presenter.h"
#include "platform/x11/window_choice.h"
#include "platform/x11/window_facts.h"
#include "x11/hack/frame_report.h"

namespace glyph::x11 {
namespace {

// The longest the loop waits for anything: a frame at the slowest.
constexpr int kLongestWaitMs = 1000;

// An overdue wait of -5 becomes 0, because poll takes a negative timeout as no limit; 5000 becomes
// 1000.
int WaitMs(SaverDelay wait) {
  return static_cast<int>(std::clamp<long long>(wait.count(), 0, kLongestWaitMs));
}

}  // namespace

HackLoop::HackLoop(Display* display, Window window, bool borrowed, SlideShow& show, int endSignalFd)
    : display_(display), window_(window), borrowed_(borrowed), show_(show), endSignalFd_(endSignalFd) {}

int HackLoop::Run() {
  long events = StructureNotifyMask | ExposureMask;
  if (!borrowed_) {
    events |= KeyPressMask | ButtonPressMask;
    deleteWindow_ = DeleteWindowAtom(display_);
  }
  // Selected before the size is read, so that a resize in between still arrives as an event.
  XSelectInput(display_, window_, events);
  WindowFacts facts;
  if (!ReadWindowFacts(display_, window_, &facts)) return 0;  // gone before we began
  width_ = facts.width;
  height_ = facts.height;
  FramePresenter presenter(display_, window_, facts);
  FrameReport report;
  show_.Start(SaverClock::now(), width_, height_);

  const int connection = ConnectionNumber(display_);
  while (true) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      if (HandleEvent(event) == Step::kEnd) return 0;
    }
    if (resized_) {
      resized_ = false;
      presenter.Resize(width_, height_);
      show_.Resize(SaverClock::now(), width_, height_);
    }
    const SaverDelay wait = show_.RunDue(SaverClock::now());
    // TakeArtChanged stands first because || would skip the call whenever exposed_ is set.
    const bool everything = show_.TakeArtChanged() || exposed_;
    const bool fade = show_.TakeFadeChanged() || show_.Opacity() != composer_.ShownOpacity();
    exposed_ = false;
    if (everything || fade) {
      presenter.Present(composer_.Compose(show_.Art(), show_.OverlayPicture(), show_.Placement(),
                                          show_.Opacity(), everything, presenter.Frame()));
      report.Frame(width_, height_, show_.Opacity());
    }
    pollfd watched[2] = {{connection, POLLIN, 0}, {endSignalFd_, POLLIN, 0}};
    const int count = endSignalFd_ >= 0 ? 2 : 1;
    // Drawing can make Xlib read events into its own queue, where poll on the socket would not see
    // them. XPending also flushes the requests still buffered.
    if (XPending(display_) > 0) continue;
    if (poll(watched, count, WaitMs(wait)) > 0) {
      // The byte is the signal's number, so SIGTERM gives 15. The run ends even if the read fails,
      // and endSignal_ then stays 0.
      if (count == 2 && (watched[1].revents & POLLIN)) {
        char signal = 0;
        if (read(endSignalFd_, &signal, 1) == 1) endSignal_ = static_cast<unsigned char>(signal);
        return 0;
      }
      if (watched[0].revents & (POLLERR | POLLHUP)) return 0;  // the server went away
    }
  }
}

HackLoop::Step HackLoop::HandleEvent(XEvent& event) {
  switch (event.type) {
    case DestroyNotify:
      if (event.xdestroywindow.window == window_) return Step::kEnd;
      break;
    case ConfigureNotify:
      // A move sends ConfigureNotify too; only a new size needs new buffers.
      if (event.xconfigure.window == window_ &&
          (event.xconfigure.width != width_ || event.xconfigure.height != height_)) {
        width_ = event.xconfigure.width;
        height_ = event.xconfigure.height;
        resized_ = true;
      }
      break;
    case Expose:
      // The count tells how many Expose events still follow, so the repaint waits for the last of
      // them.
      if (event.xexpose.count == 0) exposed_ = true;
      break;
    case KeyPress: {
      if (borrowed_) break;
      const KeySym key = XLookupKeysym(&event.xkey, 0);
      if (key == XK_q || key == XK_Q || key == XK_Escape) return Step::kEnd;
      break;
    }
    case ButtonPress:
      if (!borrowed_) return Step::kEnd;
      break;
    case ClientMessage:
      // A window manager asks for closing by a message that carries this atom, and leaves the
      // window in place.
      if (!borrowed_ && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_) {
        return Step::kEnd;
      }
      break;
    default:
      break;
  }
  return Step::kGoOn;
}

}  // namespace glyph::x11
