/*
 * Gives X11 tests a display, runs the tested program on it and reads back what it draws.
 * TestDisplay connects to a server that is already there or starts Xvfb; a window on it is then
 * read whole by Grab or followed drawing by drawing by DamageWatch. HackProcess forks the program
 * with its output going to temporary files, and WaitExit is the one place that collects its end,
 * which Running, Signal and the destructor build on. Waits run against a deadline, so a silent
 * program or server cannot hold a test for good.
 */
#include "x11/driver/x11_driver.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace glyph::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Weighted grey in whole numbers: the weights add up to 100 and the 50 rounds to nearest. Pure red
// 0xFF0000 gives (255 * 30 + 50) / 100 = 77, and white gives 255.
int Grey(std::uint32_t p) {
  return static_cast<int>(((p >> 16 & 0xFF) * 30 + (p >> 8 & 0xFF) * 59 + (p & 0xFF) * 11 + 50) / 100);
}

// Starts Xvfb with -displayfd and reads the display number it chose.
pid_t StartXvfb(int depth, const std::vector<std::string>& options, std::string* name) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    // The write end of the pipe stays open across exec under the same number, so the number can be
    // handed over as text.
    const std::string fd = std::to_string(ends[1]);
    const std::string screen = "640x480x" + std::to_string(depth);
    std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-screen", "0", screen,
                                      "-nolisten", "tcp", "-noreset"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here on.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp("Xvfb", argv.data());
    // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied from
    // the test program.
    _exit(127);
  }
  // While the parent held its own write end, a server that died early would not show up as end of
  // file, and the read would wait for the timeout.
  close(ends[1]);
  std::string number;
  // The 10 s limit applies to each byte; the newline, end of file or a timeout ends the number.
  pollfd watched{ends[0], POLLIN, 0};
  char c = 0;
  while (poll(&watched, 1, 10000) > 0 && read(ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(ends[0]);
  if (number.empty()) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  *name = ":" + number;
  return pid;
}

// One channel of a visual's pixel widened to 8 bits.
std::uint32_t Channel8(unsigned long pixel, unsigned long mask) {
  // Without this the search for the lowest set bit would never end.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  const unsigned long top = mask >> shift;
  // Scales by the channel's highest value, so full stays 255: in a 5-bit channel 16 becomes 16 *
  // 255 / 31 = 131.
  return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

}  // namespace

TestDisplay::TestDisplay(int depth, std::vector<std::string> serverOptions) {
  const char* rigScreen = std::getenv("GLYPH_SCREEN");
  const char* rigDisplay = std::getenv("DISPLAY");
  // Only a plain 24-bit request may use the rig's display. server_ then stays -1, which keeps the
  // destructor from stopping a server it did not start.
  if (depth == 24 && serverOptions.empty() && rigScreen && *rigScreen && rigDisplay && *rigDisplay) {
    name_ = rigDisplay;
  } else {
    server_ = StartXvfb(depth, serverOptions, &name_);
    if (server_ < 0) return;
  }
  display_ = XOpenDisplay(name_.c_str());
  // A window of the program's may go while the test reads it: such errors
  // make the read fail, not the test program end.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

TestDisplay::~TestDisplay() {
  // The connection closes before the server stops; the other way round Xlib would meet a broken
  // connection, and its default answer to that is to end the process.
  if (display_) XCloseDisplay(display_);
  if (server_ > 0) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
}

Window TestDisplay::MakeWindow(int width, int height) {
  const int screen = DefaultScreen(display_);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = BlackPixel(display_, screen);
  attributes.override_redirect = True;  // no window manager moves it
  const Window window = XCreateWindow(display_, RootWindow(display_, screen), 0, 0,
                                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWOverrideRedirect, &attributes);
  XMapRaised(display_, window);
  // Once this returns the server has handled the creation and the mapping, so another client can
  // be given the window's id.
  XSync(display_, False);
  return window;
}

// right and bottom are exclusive and nothing is clipped, so the rectangle must lie inside the
// frame. An empty one gives 0.
double Frame::MeanGrey(int left, int top, int right, int bottom) const {
  double sum = 0;
  long count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x, ++count) sum += Grey(At(x, y));
  }
  return count ? sum / static_cast<double>(count) : 0.0;
}

int Frame::MinGrey(int left, int top, int right, int bottom) const {
  // An empty rectangle leaves 255 here, and 0 in MaxGrey.
  int lowest = 255;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) lowest = std::min(lowest, Grey(At(x, y)));
  }
  return lowest;
}

int Frame::MaxGrey(int left, int top, int right, int bottom) const {
  int highest = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) highest = std::max(highest, Grey(At(x, y)));
  }
  return highest;
}

// Gives nothing when the window is gone or not viewable, or when its image cannot be read. This
// counts on the error handler TestDisplay installs, since Xlib's default one ends the program.
std::optional<Frame> Grab(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) return std::nullopt;
  // An unmapped window has no contents to read (XGetImage would fail).
  if (attributes.map_state != IsViewable) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Frame frame;
  frame.width = attributes.width;
  frame.height = attributes.height;
  frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
  const Visual* v = attributes.visual;
  // A palette visual's pixels are colour map cells: their colours, asked once.
  std::vector<std::uint32_t> palette;
  if (!v->red_mask && attributes.depth <= 8) {
    // One cell for each possible pixel value, 256 at depth 8. The query takes the cell numbers set
    // here and fills in the colours.
    std::vector<XColor> cells(std::size_t{1} << attributes.depth);
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i].pixel = i;
    XQueryColors(display, attributes.colormap, cells.data(), static_cast<int>(cells.size()));
    for (const XColor& c : cells) {
      palette.push_back(static_cast<std::uint32_t>(c.red >> 8) << 16 |
                        static_cast<std::uint32_t>(c.green >> 8) << 8 | (c.blue >> 8));
    }
  }
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Either way the pixel ends as 0x00RRGGBB, so frames from displays of different depths can
      // be compared.
      frame.pixels[static_cast<std::size_t>(y) * frame.width + x] =
          !palette.empty()
              ? palette[pixel % palette.size()]
              : Channel8(pixel, v->red_mask) << 16 | Channel8(pixel, v->green_mask) << 8 |
                    Channel8(pixel, v->blue_mask);
    }
  }
  XDestroyImage(image);
  return frame;
}

HackProcess::HackProcess(const std::string& displayName, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& extraEnvironment,
                         bool closedStreams, bool asNobody) {
  char pattern[] = "/tmp/glyph-hack-XXXXXX";
  // mkstemp creates the file and writes its final name into pattern, so the path is copied only
  // after the call.
  const int out = mkstemp(pattern);
  outPath_ = pattern;
  char errPattern[] = "/tmp/glyph-hack-XXXXXX";
  const int err = mkstemp(errPattern);
  errPath_ = errPattern;
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (closedStreams) {
      close(0);
      close(1);
      close(2);
    }
    setenv("DISPLAY", displayName.c_str(), 1);
    // Drops a value inherited from the test's own environment. extraEnvironment comes after, so a
    // test can still set this variable, or replace DISPLAY.
    unsetenv("XSCREENSAVER_WINDOW");
    for (const auto& [name, value] : extraEnvironment) setenv(name.c_str(), value.c_str(), 1);
    // The order matters: after setuid the process may no longer change its groups. If a step fails
    // the child leaves with 126 and does not run the program as root.
    if (asNobody && geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(126);
    }
    std::vector<char*> argv;
    std::string program = GLYPH_HACK_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The child has its own copies of these descriptors; the parent reads the files by path.
  close(out);
  close(err);
}

HackProcess::~HackProcess() {
  if (Running()) {
    kill(pid_, SIGKILL);
    WaitExit(std::chrono::milliseconds(5000));
  }
  // Removal errors go into ignored, because a throw from a destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove(outPath_, ignored);
  std::filesystem::remove(errPath_, ignored);
}

// A zero limit makes WaitExit look once without sleeping. If the child has ended, this call also
// collects and stores its status.
bool HackProcess::Running() { return !WaitExit(std::chrono::milliseconds(0)).has_value(); }

std::optional<int> HackProcess::WaitExit(std::chrono::milliseconds limit) {
  // A child can be waited for only once, so later calls answer from the stored status.
  if (status_) return status_;
  if (pid_ <= 0) return -1;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Exit code 3 gives 3 and SIGKILL, signal 9, gives 137. endSignal_ tells such an end from a
      // program that itself exits with 137.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      endSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      return status_;
    }
    // Checked after waitpid, so even a limit of zero looks at the child once.
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void HackProcess::Signal(int signal) {
  // Once the child is collected its pid may be given to another process, so nothing is sent after
  // that.
  if (pid_ > 0 && !status_) kill(pid_, signal);
}

std::string HackProcess::Stdout() const { return ReadAll(outPath_); }
std::string HackProcess::Stderr() const { return ReadAll(errPath_); }

DamageWatch::DamageWatch(Display* display, Window window) : display_(display) {
  int errorBase = 0;
  // damage_ stays 0 on this return, which makes Available false and Read return at once. Event
  // numbers of extensions are set by the server, hence eventBase_.
  if (!display || !XDamageQueryExtension(display, &eventBase_, &errorBase)) return;
  // Raw rectangles report each drawing by itself, with no need to clear the damaged region between
  // events.
  damage_ = XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
}

DamageWatch::~DamageWatch() {
  if (damage_) XDamageDestroy(display_, damage_);
}

const std::vector<DamageWatch::Drawing>& DamageWatch::Read(
    std::chrono::milliseconds limit,
    const std::function<bool(const std::vector<Drawing>&)>& until) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // drawings_ grows over calls, so until also sees what earlier calls read; to wait for new
  // drawings, compare with the earlier size.
  while (damage_ && !until(drawings_)) {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      // Other events on this connection are taken off the queue and dropped, so a test cannot read
      // them later.
      if (event.type != eventBase_ + XDamageNotify) continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      drawings_.push_back(
          {damage.area.x, damage.area.y, damage.area.width, damage.area.height, damage.timestamp});
    }
    if (until(drawings_)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd watched{ConnectionNumber(display_), POLLIN, 0};
    // Wakes when the server sends something, or after 100 ms at the latest to test until and the
    // deadline again.
    poll(&watched, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
  }
  return drawings_;
}

// check runs at least once, even with a limit of zero. A slow check is not interrupted, so the
// call can outlast the limit.
bool Eventually(std::chrono::milliseconds limit, const std::function<bool()>& check) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    if (check()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyph-x11-XXXXXX").string();
  // mkdtemp fills in the name in place. On failure path_ stays empty, and the destructor then
  // removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Add(const std::string& picture, const std::string& as) const {
  const std::filesystem::path target = path_ / (as.empty() ? picture : as);
  // Overwriting lets a test put another picture under a name already in use.
  std::filesystem::copy_file(std::filesystem::path(GLYPH_X11_PICTURES) / picture, target,
                             std::filesystem::copy_options::overwrite_existing);
  return target;
}

std::filesystem::path TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path target = path_ / name;
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(target, std::ios::binary) << bytes;
  return target;
}

std::vector<ReportedFrame> ReadFrameReport(const std::filesystem::path& file) {
  std::vector<ReportedFrame> frames;
  std::ifstream in(file);
  std::string line;
  // A line the hack is still writing has no newline yet: getline then hits
  // the end of the file and the stream fails, so it is not taken.
  while (std::getline(in, line) && !in.eof()) {
    ReportedFrame f;
    std::istringstream fields(line);
    // A line without four leading numbers is left out; anything after the fourth is ignored.
    if (fields >> f.ms >> f.width >> f.height >> f.opacity) frames.push_back(f);
  }
  return frames;
}

std::optional<long> ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The number follows the six characters of the label; stol skips the blanks before it and
    // stops at the unit, so "VmRSS:   5120 kB" gives 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace glyph::testing
