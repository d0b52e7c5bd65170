#pragma once
#include <X11/Xlib.h>

namespace glyph::x11 {

// Installs the program's X error handler: a window or drawable that went
// away (the saver daemon destroys its window when it is done, perhaps
// between two of our requests) ends the program at once with exit code 0;
// any other error is printed once on standard error and the program goes on.
// A lost connection to the server ends it the same quiet way.
void InstallQuietEndOnVanishedWindow();

// Catches the X errors of the requests made while it lives instead of
// handing them to the program's handler. Failed() syncs with the server, so
// every error of those requests has arrived when it answers.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ~ErrorTrap();
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

  bool Failed();
  int ErrorCode() const;

 private:
  Display* display_;
  int (*previous_)(Display*, XErrorEvent*);
};

}  // namespace glyph::x11
