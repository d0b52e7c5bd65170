#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace glyph::testing {

// An X display for a test: the test rig's (when GLYPH_SCREEN says one was
// made for us, DISPLAY names it), else an Xvfb of our own at 640x480 and
// 24 bits, stopped when the object goes. Another depth always gets an Xvfb
// of our own. Never a developer's desktop.
class TestDisplay {
 public:
  // serverOptions go to an Xvfb of our own (one is started for them).
  explicit TestDisplay(int depth = 24, std::vector<std::string> serverOptions = {});
  ~TestDisplay();
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  // Null when no display could be had.
  Display* display() const { return display_; }
  const std::string& name() const { return name_; }

  // A mapped top-level window of this size, black, drawn on nothing else.
  Window MakeWindow(int width, int height);

 private:
  pid_t server_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// One frame read back from a window: 0x00RRGGBB pixels, rows top-down.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // The mean grey (0..255) of a rectangle.
  double MeanGrey(int left, int top, int right, int bottom) const;
  // The lowest and highest grey in a rectangle.
  int MinGrey(int left, int top, int right, int bottom) const;
  int MaxGrey(int left, int top, int right, int bottom) const;
};
std::optional<Frame> Grab(Display* display, Window window);

// The hack as a child process: stdin from /dev/null, stdout and stderr
// kept in files for the test to read.
class HackProcess {
 public:
  // closedStreams: the program starts with descriptors 0, 1 and 2 closed.
  // asNobody: when the test runs as root, the program runs as the user
  // nobody (who, unlike root, meets the permissions of files).
  HackProcess(const std::string& displayName, const std::vector<std::string>& arguments,
              const std::map<std::string, std::string>& extraEnvironment = {},
              bool closedStreams = false, bool asNobody = false);
  ~HackProcess();

  pid_t pid() const { return pid_; }
  bool Running();
  // Waits up to `limit` for the end; the exit code (or 128 + signal), or
  // nothing when it is still running.
  std::optional<int> WaitExit(std::chrono::milliseconds limit);
  void Signal(int signal);
  // After the end: the signal that ended the program, 0 when it exited.
  int EndSignal() const { return endSignal_; }
  std::string Stdout() const;
  std::string Stderr() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  int endSignal_ = 0;
  std::filesystem::path outPath_, errPath_;
};

// The drawings the server sees on one window, by the DAMAGE extension:
// each request that draws on it reports its rectangle with the server's
// time, whenever the test gets round to reading it. Null display: none.
class DamageWatch {
 public:
  DamageWatch(Display* display, Window window);
  ~DamageWatch();
  DamageWatch(const DamageWatch&) = delete;
  DamageWatch& operator=(const DamageWatch&) = delete;
  bool Available() const { return damage_ != 0; }

  struct Drawing {
    int x, y, width, height;
    unsigned long serverTimeMs;
  };
  // Reads drawings until `until` says it has enough or `limit` passes;
  // every drawing read so far.
  const std::vector<Drawing>& Read(std::chrono::milliseconds limit,
                                   const std::function<bool(const std::vector<Drawing>&)>& until);

 private:
  Display* display_;
  unsigned long damage_ = 0;
  int eventBase_ = 0;
  std::vector<Drawing> drawings_;
};

// Runs check every 10 ms until it holds or `limit` passes; whether it held.
bool Eventually(std::chrono::milliseconds limit, const std::function<bool()>& check);

// A fresh folder removed with all it holds when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // Copies one of the pictures the build made (GLYPH_X11_PICTURES) in.
  std::filesystem::path Add(const std::string& picture, const std::string& as = "") const;
  std::filesystem::path Write(const std::string& name, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

// One line of the hack's frame report (GLYPHORAMA_FRAME_REPORT names its
// file): a frame it put on its window, at `ms` on its steady clock.
struct ReportedFrame {
  long long ms = 0;
  int width = 0;
  int height = 0;
  int opacity = 0;
};
// The report's whole lines so far (none while there is no file).
std::vector<ReportedFrame> ReadFrameReport(const std::filesystem::path& file);

// VmRSS of a process from /proc, in kB; nothing when it cannot be read.
std::optional<long> ResidentKb(pid_t pid);

}  // namespace glyph::testing
