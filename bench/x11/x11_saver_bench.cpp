// The X11 saver's slide time and CPU on a real window, with the program's
// own pieces: the slide show with decoding ahead, the blend of the fade
// into our frame and the presenter. Not a test: run the target
// run_x11_saver_bench.
//
//   x11_saver_bench slide FOLDER [SLIDES]  time from the slide tick that
//       finds the fades finished to the next art sent to the server
//   x11_saver_bench cpu FOLDER SECONDS      CPU of fading at FadeSpeed 10,
//       then of the art alone (FadeSpeed 0)
//   x11_saver_bench first TREE ALONE         time to the first picture's
//       fade under a large tree, against a folder holding the picture
//       alone; the tree's whole walk against a walk of it again
#include <X11/Xlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "art/art_charset.h"
#include "base/clock_random.h"
#include "base/memory_surface.h"
#include "base/raster.h"
#include "base/utf.h"
#include "platform/linux/freetype_text.h"
#include "platform/x11/frame_presenter.h"
#include "platform/x11/window_facts.h"
#include "x11/show/frame_composer.h"
#include "x11/show/hack_pictures.h"
#include "x11/scan/background_scan.h"
#include "x11/show/slide_show.h"

namespace glyph::x11 {
namespace {

using Clock = SaverClock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// This thread's CPU time: a fade step's own cost, apart from the worker
// that decodes ahead.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

double Median(std::vector<double> values) {  // 0 for none
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::u16string ArtCharacters() {
  std::u16string characters;
  for (int code = 32; code <= 255; ++code) characters += ArtCharacter(static_cast<std::uint8_t>(code));
  return characters;
}

// The hack's loop without input: run what is due, blend, present, wait.
class BenchLoop {
 public:
  BenchLoop(Display* display, Window window, SlideShow& show, const WindowFacts& facts)
      : show_(show), presenter_(display, window, facts) {}

  // One turn; true when it put new art on the screen. *work is the time
  // the turn took before it would wait.
  bool Turn(Clock::duration* work, SaverDelay* wait) {
    const auto begun = Clock::now();
    *wait = show_.RunDue(begun);
    const bool art = show_.TakeArtChanged();
    const bool fade = show_.TakeFadeChanged() || show_.Opacity() != composer_.ShownOpacity();
    if (art || fade) {
      const double cpu = ThreadCpuSeconds();
      presenter_.Present(composer_.Compose(show_.Art(), show_.OverlayPicture(), show_.Placement(),
                                           show_.Opacity(), art, presenter_.Frame()));
      if (!art) {
        fadeSteps_.push_back(ThreadCpuSeconds() - cpu);
        CopyArtForReference();
      }
      ++frames_;
    }
    *work = Clock::now() - begun;
    return art;
  }

  long Frames() const { return frames_; }
  // The CPU each fade step took to blend and present, and each reference
  // copy after it, in seconds; the CPU of all the copies.
  const std::vector<double>& FadeSteps() const { return fadeSteps_; }
  const std::vector<double>& Copies() const { return copies_; }
  double CopySeconds() const { return copySeconds_; }

  void RunFor(Clock::duration length) {
    const auto end = Clock::now() + length;
    while (Clock::now() < end) {
      Clock::duration work{};
      SaverDelay wait{};
      Turn(&work, &wait);
      std::this_thread::sleep_for(std::min<Clock::duration>(std::min<Clock::duration>(wait, std::chrono::seconds(1)), end - Clock::now()));
    }
  }

 private:
  // The reference a step is measured against, right after it so that both
  // meet the same traffic from the rest of a shared machine: the art copied
  // into the frame, 16 MB through memory where a step over grey art moves
  // 18 (and one over art in colour 24).
  // Harmless to what is shown: the frame has been sent, and the next step
  // writes every pixel the copy changed.
  void CopyArtForReference() {
    const Surface& art = show_.Art();
    Surface& frame = presenter_.Frame();
    if (art.Width() != frame.Width() || art.Height() != frame.Height()) {
      copies_.push_back(0);  // none, so that each step keeps its place beside its copy
      return;
    }
    const double cpu = ThreadCpuSeconds();
    BlockCopy(art, 0, 0, art.Width(), art.Height(), frame, 0, 0);
    copies_.push_back(ThreadCpuSeconds() - cpu);
    copySeconds_ += copies_.back();
  }

  SlideShow& show_;
  FramePresenter presenter_;
  FrameComposer composer_;
  long frames_ = 0;
  std::vector<double> fadeSteps_;
  std::vector<double> copies_;
  double copySeconds_ = 0;
};

struct Rig {
  Display* display = XOpenDisplay(nullptr);
  Window window = None;
  WindowFacts facts;
  SaverSettings settings;
  linux_host::FreeTypeTextService text{96, ArtCharacters()};
  HackPictures pictures{false};
  std::unique_ptr<SaverLoadAhead> ahead = MakeLoadAhead(pictures, false);
  ClockRandom random;

  explicit Rig(int fadeSpeed) {
    if (!display) {
      std::fprintf(stderr, "x11_saver_bench: no display\n");
      std::exit(1);
    }
    const int screen = DefaultScreen(display);
    window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                 static_cast<unsigned>(DisplayWidth(display, screen)),
                                 static_cast<unsigned>(DisplayHeight(display, screen)), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    ReadWindowFacts(display, window, &facts);
    settings.fadeCount = 1;
    settings.fadeSpeed = static_cast<std::int16_t>(fadeSpeed);
  }
};

int Slide(const std::string& folder, int slides) {
  Rig rig(1);
  BackgroundScan scan(PictureWalk(folder, {{"jpg"}, false}));
  SlideShow show(rig.settings, scan, rig.text, *rig.ahead, rig.ahead.get(), rig.random,
                 {Utf8ToUtf16(folder), u"Lucida Console"});
  show.Start(SaverClock::now(), rig.facts.width, rig.facts.height);
  BenchLoop loop(rig.display, rig.window, show, rig.facts);
  std::vector<double> times;
  Clock::duration work{};
  SaverDelay wait{};
  loop.Turn(&work, &wait);  // the first art
  while (static_cast<int>(times.size()) < slides) {
    std::this_thread::sleep_for(std::min<SaverDelay>(wait, std::chrono::seconds(1)));
    if (loop.Turn(&work, &wait)) times.push_back(std::chrono::duration<double, std::milli>(work).count());
  }
  std::sort(times.begin(), times.end());
  std::printf("slide on %dx%d, %d slides: median %.1f ms, worst %.1f ms (from the slide tick to the new art sent)\n",
              rig.facts.width, rig.facts.height, slides, times[times.size() / 2], times.back());
  return 0;
}

// How much of the process the kernel backs with huge pages: the art and
// the fading picture ask for them, and a step is slower without.
long HugePageMegabytes() {
  FILE* rollup = std::fopen("/proc/self/smaps_rollup", "r");
  if (!rollup) return -1;
  char line[256];
  long kilobytes = -1;
  while (std::fgets(line, sizeof line, rollup)) {
    if (std::sscanf(line, "AnonHugePages: %ld kB", &kilobytes) == 1) break;
  }
  std::fclose(rollup);
  return kilobytes < 0 ? -1 : kilobytes / 1024;
}

struct CpuFigures {
  double share = 0;          // of one core
  double framesPerSecond = 0;
  double medianStep = 0;     // CPU seconds of one fade step
  double medianCopy = 0;     // CPU seconds of the reference copy
  double medianRatio = 0;    // of each step to the copy after it
  long hugePageMegabytes = -1;
};

CpuFigures CpuShare(int fadeSpeed, const std::string& folder, int seconds) {
  Rig rig(fadeSpeed);
  rig.settings.fadeCount = 1000;  // fade all the time: no slide in the window
  BackgroundScan scan(PictureWalk(folder, {{"jpg"}, false}));
  SlideShow show(rig.settings, scan, rig.text, *rig.ahead, rig.ahead.get(), rig.random,
                 {Utf8ToUtf16(folder), u"Lucida Console"});
  show.Start(SaverClock::now(), rig.facts.width, rig.facts.height);
  BenchLoop loop(rig.display, rig.window, show, rig.facts);
  loop.RunFor(std::chrono::seconds(1));  // past the first art
  const double cpu = CpuSeconds() - loop.CopySeconds();
  const long frames = loop.Frames();
  const std::size_t firstStep = loop.FadeSteps().size();
  const auto begun = Clock::now();
  loop.RunFor(std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - begun).count();
  // The reference copies are the bench's, not the saver's.
  const double share = (CpuSeconds() - loop.CopySeconds() - cpu) / wall;
  const std::vector<double> steps(loop.FadeSteps().begin() + firstStep, loop.FadeSteps().end());
  const std::vector<double> copies(loop.Copies().begin() + firstStep, loop.Copies().end());
  std::vector<double> made, ratios;
  for (std::size_t i = 0; i < steps.size() && i < copies.size(); ++i) {
    if (copies[i] <= 0) continue;
    made.push_back(copies[i]);
    ratios.push_back(steps[i] / copies[i]);
  }
  return {share, (loop.Frames() - frames) / wall, Median(steps), Median(made),
          Median(ratios), HugePageMegabytes()};
}

struct FirstArt {
  double seconds = 0;      // from the start to the first picture fading in
  double longestTurn = 0;  // the longest the loop was kept from its events meanwhile
};

FirstArt TimeToFirstPicture(const std::string& folder) {
  Rig rig(10);
  const auto begun = Clock::now();
  BackgroundScan scan(PictureWalk(folder, {{"bmp", "gif", "jpg", "wmf"}, true}));
  SlideShow show(rig.settings, scan, rig.text, *rig.ahead, rig.ahead.get(), rig.random,
                 {Utf8ToUtf16(folder)});
  show.Start(begun, rig.facts.width, rig.facts.height);
  BenchLoop loop(rig.display, rig.window, show, rig.facts);
  FirstArt figures;
  while (show.Opacity() == 0) {
    Clock::duration work{};
    SaverDelay wait{};
    loop.Turn(&work, &wait);
    figures.longestTurn =
        std::max(figures.longestTurn, std::chrono::duration<double>(work).count());
    if (show.Opacity() > 0) break;
    std::this_thread::sleep_for(std::min<SaverDelay>(wait, std::chrono::seconds(1)));
  }
  figures.seconds = std::chrono::duration<double>(Clock::now() - begun).count();
  return figures;
}

double WalkSeconds(PictureWalk& walk, std::size_t* found) {
  const std::atomic<bool> stop{false};
  const auto begun = Clock::now();
  *found = 0;
  walk.Walk([found](const std::string&) { ++*found; }, stop);
  return std::chrono::duration<double>(Clock::now() - begun).count();
}

int FirstPicture(const std::string& tree, const std::string& alone) {
  const FirstArt reference = TimeToFirstPicture(alone);
  const FirstArt under = TimeToFirstPicture(tree);
  std::printf(
      "first picture fading in under the tree %s: %.0f ms, %.2fx the %.0f ms of the "
      "picture alone in its folder; the loop's longest turn meanwhile %.1f ms\n",
      tree.c_str(), under.seconds * 1000, under.seconds / reference.seconds,
      reference.seconds * 1000, under.longestTurn * 1000);
  PictureWalk walk(tree, {{"bmp", "gif", "jpg", "wmf"}, true});
  std::size_t found = 0;
  const double whole = WalkSeconds(walk, &found);
  const double again = WalkSeconds(walk, &found);
  std::printf(
      "walk of the tree: %.0f ms (%zu pictures); again, unchanged: %.1f ms, %.3fx; the "
      "first picture came at %.2fx the whole walk\n",
      whole * 1000, found, again * 1000, again / whole, under.seconds / whole);
  return 0;
}

}  // namespace
}  // namespace glyph::x11

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(
        stderr,
        "usage: x11_saver_bench slide FOLDER [SLIDES] | cpu FOLDER SECONDS | first TREE ALONE\n");
    return 2;
  }
  const std::string mode = argv[1], folder = argv[2];
  if (mode == "slide") return glyph::x11::Slide(folder, argc > 3 ? std::atoi(argv[3]) : 5);
  if (mode == "first" && argc > 3) return glyph::x11::FirstPicture(folder, argv[3]);
  const int seconds = argc > 3 ? std::atoi(argv[3]) : 10;
  const auto fading = glyph::x11::CpuShare(10, folder, seconds);
  const auto still = glyph::x11::CpuShare(0, folder, seconds);
  // Of the 100 steps a second that FadeSpeed 10 asks for, the pause after
  // each fade-out (1 s in every 1.52 s) shows none, so the share over whole
  // cycles understates the share while the picture is fading; the cost of
  // one step, less the art's own share, at 100 steps a second gives that.
  const double stepSeconds =
      fading.framesPerSecond > 0 ? (fading.share - still.share) / fading.framesPerSecond : 0;
  std::printf("CPU over whole fade cycles at FadeSpeed 10: %.1f %% of one core (%.0f frames a second)\n",
              fading.share * 100, fading.framesPerSecond);
  std::printf("CPU while the picture fades at FadeSpeed 10: %.1f %% of one core (%.2f ms a step, 100 steps a second)\n",
              (stepSeconds * 100 + still.share) * 100, stepSeconds * 1000);
  // The typical step, robust against the other work of a shared machine,
  // and against the same run's copy of the art into the frame.
  std::printf("median fade step: %.2f ms of CPU, %.1f %% of one core at 100 steps a second; "
              "%.2fx the copy of the art into the frame after it (median %.2f ms); "
              "%ld MB in huge pages\n",
              fading.medianStep * 1000, fading.medianStep * 100 * 100, fading.medianRatio,
              fading.medianCopy * 1000, fading.hugePageMegabytes);
  std::printf("CPU with the art alone (no fade): %.2f %% of one core (%.1f frames a second)\n",
              still.share * 100, still.framesPerSecond);
  return 0;
}
