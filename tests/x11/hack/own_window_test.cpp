#include "x11/hack/hack_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

namespace glyph::testing {
namespace {

// The top-level window named "Glyphorama", or None.
Window FindOwnWindow(Display* display) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  Window found = None;
  XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count && found == None; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (std::string(name) == "Glyphorama") found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

enum class Input { kKeyQ, kKeyEscape, kKeyA, kButton, kClose };

void Send(Display* display, Window window, Input input) {
  XEvent event{};
  if (input == Input::kClose) {
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &event);
  } else if (input == Input::kButton) {
    event.xbutton.type = ButtonPress;
    event.xbutton.window = window;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, ButtonPressMask, &event);
  } else {
    const KeySym key = input == Input::kKeyQ ? XK_q : input == Input::kKeyEscape ? XK_Escape : XK_a;
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, key);
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, KeyPressMask, &event);
  }
  XSync(display, False);
}

struct InputCase {
  const char* name;
  Input input;
  bool ends;
};

// In a window of its own q, Escape, a mouse button and closing the window
// end the program with code 0; any other key does not.
TEST_F(HackTest, OwnWindowEndsOnQEscapeAButtonAndClosing) {
  const InputCase cases[] = {{"q", Input::kKeyQ, true},         {"Escape", Input::kKeyEscape, true},
                             {"a button", Input::kButton, true}, {"closing", Input::kClose, true},
                             {"another key", Input::kKeyA, false}};
  folder_.Add("half-400x300.jpg");
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    HackProcess hack(display_.name(), {"--window", "--geometry", "320x240+0+0", "--folder",
                                       folder_.path().string(), "--fade-speed", "0"});
    Window own = None;
    ASSERT_TRUE(Eventually(milliseconds(5000), [&] {
      own = FindOwnWindow(display_.display());
      return own != None && FrameOf(own) && ShowsHalfArt(*FrameOf(own), 320);
    }));
    Send(display_.display(), own, c.input);
    if (c.ends) {
      EXPECT_EQ(hack.WaitExit(milliseconds(1000)), 0);
    } else {
      EXPECT_FALSE(hack.WaitExit(milliseconds(500)));
      hack.Signal(SIGTERM);
      EXPECT_TRUE(hack.WaitExit(milliseconds(1000)));
      EXPECT_EQ(hack.EndSignal(), SIGTERM);
    }
  }
}

// A size past the screen's is cut to the screen's: the server refuses
// sizes past 16 bits, and a frame nobody can see is memory spent on nothing.
TEST_F(HackTest, OwnWindowIsNoLargerThanTheScreen) {
  folder_.Add("half-400x300.jpg");
  HackProcess hack(display_.name(), {"--window", "--geometry", "70000x50000+0+0", "--folder",
                                     folder_.path().string(), "--fade-speed", "0"});
  Display* display = display_.display();
  Window own = None;
  ASSERT_TRUE(Eventually(milliseconds(5000), [&] {
    own = FindOwnWindow(display);
    return own != None && FrameOf(own) && FrameOf(own)->MinGrey(0, 0, 100, 100) < 20;
  }));
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(display, own, &attributes));
  EXPECT_EQ(attributes.width, DisplayWidth(display, DefaultScreen(display)));
  EXPECT_EQ(attributes.height, DisplayHeight(display, DefaultScreen(display)));
  EXPECT_TRUE(hack.Running());
  hack.Signal(SIGTERM);
  EXPECT_TRUE(hack.WaitExit(milliseconds(1000)));
  EXPECT_EQ(hack.EndSignal(), SIGTERM);
  EXPECT_EQ(hack.Stderr(), "");
}

// Window managers and tools find the program by its window's class and
// process: WM_CLASS "glyphorama", "Glyphorama" and _NET_WM_PID with the
// machine it runs on.
TEST_F(HackTest, OwnWindowNamesItsClassAndProcess) {
  folder_.Add("half-400x300.jpg");
  HackProcess hack(display_.name(),
                   {"--window", "--folder", folder_.path().string(), "--fade-speed", "0"});
  Display* display = display_.display();
  Window own = None;
  ASSERT_TRUE(
      Eventually(milliseconds(5000), [&] { return (own = FindOwnWindow(display)) != None; }));
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(display, own, &hint));
  EXPECT_STREQ(hint.res_name, "glyphorama");
  EXPECT_STREQ(hint.res_class, "Glyphorama");
  XFree(hint.res_name);
  XFree(hint.res_class);

  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(display, own, XInternAtom(display, "_NET_WM_PID", False), 0, 1,
                               False, XA_CARDINAL, &type, &format, &count, &after, &data),
            Success);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(*reinterpret_cast<long*>(data), static_cast<long>(hack.pid()));
  XFree(data);
  XTextProperty machine{};
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  ASSERT_TRUE(XGetWMClientMachine(display, own, &machine));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(machine.value), machine.nitems), host);
  XFree(machine.value);
}

// On the saver's window input is the saver's business: the hack never asks
// for it and keys sent to the window do not end it.
TEST_F(HackTest, BorrowedWindowIgnoresInput) {
  folder_.Add("half-400x300.jpg");
  const Window window = MakeWindow(320, 240);
  // Another client (the saver) holds the button events of its window.
  XSelectInput(display_.display(), window, ButtonPressMask | KeyPressMask);
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0"});
  ASSERT_TRUE(
      ShowsWithin(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); }));
  Send(display_.display(), window, Input::kKeyQ);
  Send(display_.display(), window, Input::kButton);
  EXPECT_FALSE(hack->WaitExit(milliseconds(700)));
  EXPECT_EQ(hack->Stderr(), "");
}

}  // namespace
}  // namespace glyph::testing
