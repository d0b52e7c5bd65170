/*
 * Settles which X window the program draws in, either one that already exists or one it creates.
 * RootForHack goes from a given id to the virtual root and then to the real root. CreateOwnWindow
 * sets its properties before mapping, so that a window manager finds them when the window appears.
 * Lookups on windows owned by others run under an ErrorTrap, since such windows can vanish at any
 * time.
 */
#include "platform/x11/window_choice.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/x11/x11_errors.h"

namespace glyph::x11 {

std::optional<Window> ParseWindowId(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  // Parsing into 64 bits lets 0x100000000 be read and then refused by the range check. A bare "0x"
  // keeps base 10, stops at the x and fails the end check.
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // X resource ids are 29-bit values inside 32 bits.
  if (error != std::errc() || end != text.data() + text.size() || value == 0 ||
      value > 0xFFFFFFFFu) {
    return std::nullopt;
  }
  return static_cast<Window>(value);
}

Window FindVirtualRoot(Display* display, int screen) {
  const Window root = RootWindow(display, screen);
  const Atom vroot = XInternAtom(display, "__SWM_VROOT", False);
  Window rootReturn = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  Window found = None;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return None;
  for (unsigned int i = 0; i < count && found == None; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A child may go away while we look: its error is no reason to end.
    ErrorTrap trap(display);
    // Type, format and count are all checked because any client can set this property. Xlib
    // returns 32-bit items as longs, which is what Window is, so the cast below reads one whole
    // id.
    if (XGetWindowProperty(display, children[i], vroot, 0, 1, False, XA_WINDOW, &type, &format,
                           &items, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && items == 1 && data) {
      found = *reinterpret_cast<Window*>(data);
    }
    if (data) XFree(data);
    // An error drops the id read from this child, and the loop goes on with the next one.
    if (trap.Failed()) found = None;
  }
  if (children) XFree(children);
  return found;
}

bool WindowExists(Display* display, Window window) {
  // Without the trap, the error for a missing window would go to the installed handler, and the
  // one from InstallQuietEndOnVanishedWindow ends the process.
  ErrorTrap trap(display);
  XWindowAttributes attributes{};
  const Status got = XGetWindowAttributes(display, window, &attributes);
  return !trap.Failed() && got != 0;
}

bool GeometryIsUsable(const std::string& geometry) {
  int x = 0, y = 0;
  // Starting both at 1 lets a text with only an offset, such as "+10+10", pass, while "0x5" fails
  // on its width. Empty text sets no flags and fails too.
  unsigned int width = 1, height = 1;
  const int flags = XParseGeometry(geometry.c_str(), &x, &y, &width, &height);
  return flags != NoValue && width > 0 && height > 0;
}

Window RootForHack(Display* display, int screen, const char* saverWindowVariable) {
  if (saverWindowVariable) {
    // Text that is no valid id falls through to the virtual root. A valid one is returned without
    // asking the server, which is left to WindowExists.
    if (const std::optional<Window> id = ParseWindowId(saverWindowVariable)) return *id;
  }
  if (const Window vroot = FindVirtualRoot(display, screen); vroot != None) return vroot;
  return RootWindow(display, screen);
}

Atom DeleteWindowAtom(Display* display) { return XInternAtom(display, "WM_DELETE_WINDOW", False); }

Window CreateOwnWindow(Display* display, int screen, const OwnWindowRequest& request) {
  int x = 0, y = 0;
  unsigned int width = 1280, height = 720;
  // Stays 0 for a fullscreen or default window, so the size hints below claim no position chosen
  // by the user.
  int flags = 0;
  if (request.fullscreen) {
    width = static_cast<unsigned int>(DisplayWidth(display, screen));
    height = static_cast<unsigned int>(DisplayHeight(display, screen));
  } else if (!request.geometry.empty()) {
    flags = XParseGeometry(request.geometry.c_str(), &x, &y, &width, &height);
    if (!(flags & WidthValue)) width = 1280;
    if (!(flags & HeightValue)) height = 720;
    // The server refuses sizes past 16 bits, and a frame larger than the
    // screen is memory spent on nothing anyone sees.
    width = std::min(width, static_cast<unsigned int>(DisplayWidth(display, screen)));
    height = std::min(height, static_cast<unsigned int>(DisplayHeight(display, screen)));
    // A negative offset counts from the far edge and needs the final width: -10 with 1280 on a
    // 1920 screen gives x = 630.
    if (flags & XNegative) x += DisplayWidth(display, screen) - static_cast<int>(width);
    if (flags & YNegative) y += DisplayHeight(display, screen) - static_cast<int>(height);
  }
  XSetWindowAttributes attributes{};
  // The server paints this black itself, before the first frame arrives.
  attributes.background_pixel = BlackPixel(display, screen);
  const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, width, height, 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel,
                                      &attributes);
  XStoreName(display, window, request.title.c_str());
  // What window managers and tools know a program's window by: its class
  // ("glyphorama", "Glyphorama"), and its process with the machine it runs
  // on, without which a process number means nothing.
  std::string name = "glyphorama", className = "Glyphorama";
  XClassHint classHint{name.data(), className.data()};
  XSetClassHint(display, window, &classHint);
  char host[256] = {};
  // Leaving out the last byte keeps the zero there, so even a cut-off name is terminated.
  if (gethostname(host, sizeof host - 1) == 0) {
    XTextProperty machine{};
    char* hosts[] = {host};
    if (XStringListToTextProperty(hosts, 1, &machine)) {
      XSetWMClientMachine(display, window, &machine);
      XFree(machine.value);
    }
  }
  // Xlib takes format 32 data as an array of longs, even where a long has 64 bits, so the process
  // id is widened first.
  const long pid = static_cast<long>(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSizeHints hints{};
  // USPosition tells the window manager that the user chose the place; without it the manager is
  // free to choose.
  hints.flags = ((flags & (XValue | YValue)) ? USPosition : 0) | PSize;
  hints.x = x;
  hints.y = y;
  hints.width = static_cast<int>(width);
  hints.height = static_cast<int>(height);
  XSetWMNormalHints(display, window, &hints);
  Atom deleteWindow = DeleteWindowAtom(display);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  if (request.fullscreen) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Written directly because the window is not mapped yet; a window manager reads the initial
    // state from here when it maps.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&full), 1);
  }
  XMapRaised(display, window);
  return window;
}

}  // namespace glyph::x11
