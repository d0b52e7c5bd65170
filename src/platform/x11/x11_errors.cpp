#include "platform/x11/x11_errors.h"

#include <unistd.h>

#include <cstdio>

namespace glyph::x11 {
namespace {

// The code of the first error caught by the active trap; 0 for none. Xlib
// calls its handlers on the thread that reads the connection, which in this
// program is the only thread that talks to the server.
int trappedError = 0;

int QuietEndOnVanishedWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) {
    // Nothing of ours outlives the process: no file, no child. _exit skips
    // the destructors of objects the decoding thread may still be using.
    _exit(0);
  }
  static bool reported = false;
  if (!reported) {
    reported = true;
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "glyphorama: X error: %s (request %d.%d)\n", text, error->request_code,
                 error->minor_code);
  }
  return 0;
}

// The connection is gone (the server ended or the saver's session went):
// nothing is left to draw on, which ends the program as a destroyed window
// does, quietly and with code 0.
int QuietEndOnLostConnection(Display*) { _exit(0); }

int Trap(Display*, XErrorEvent* error) {
  if (trappedError == 0) trappedError = error->error_code;
  return 0;
}

}  // namespace

void InstallQuietEndOnVanishedWindow() {
  XSetErrorHandler(QuietEndOnVanishedWindow);
  XSetIOErrorHandler(QuietEndOnLostConnection);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display) {
  XSync(display_, False);
  trappedError = 0;
  previous_ = XSetErrorHandler(Trap);
}

ErrorTrap::~ErrorTrap() {
  XSync(display_, False);
  XSetErrorHandler(previous_);
}

bool ErrorTrap::Failed() {
  XSync(display_, False);
  return trappedError != 0;
}

int ErrorTrap::ErrorCode() const { return trappedError; }

}  // namespace glyph::x11
