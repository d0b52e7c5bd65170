// The X11 saver's slide time and CPU on a real window, with the program's
// own pieces: the slide show with decoding ahead, the blend of the fade
// into our frame and the presenter. Not a test: run the target
// run_x11_saver_bench.
//
//   x11_saver_bench slide FOLDER [SLIDES]  time from the slide tick that
//       finds the fades finished to the next art sent to the server
//   x11_saver_bench cpu FOLDER SECONDS      CPU of fading at FadeSpeed 10,
//       then of the art alone (FadeSpeed 0)
#include <X11/Xlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "art/art_charset.h"
#include "base/clock_random.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "platform/linux/freetype_text.h"
#include "platform/posix/file_system_posix.h"
#include "platform/x11/frame_presenter.h"
#include "platform/x11/window_facts.h"
#include "x11/show/frame_composer.h"
#include "x11/show/hack_pictures.h"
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
      presenter_.Present(composer_.Compose(show_.Art(), show_.OverlayPicture(), show_.Placement(),
                                           show_.Opacity(), art, presenter_.Frame()));
      ++frames_;
    }
    *work = Clock::now() - begun;
    return art;
  }

  long Frames() const { return frames_; }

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
  SlideShow& show_;
  FramePresenter presenter_;
  FrameComposer composer_;
  long frames_ = 0;
};

struct Rig {
  Display* display = XOpenDisplay(nullptr);
  Window window = None;
  WindowFacts facts;
  SaverSettings settings;
  posix::PosixFileSystem files;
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
    settings.kindEnabled = {1, 1, 1, 1};
  }
};

int Slide(const std::string& folder, int slides) {
  Rig rig(1);
  SlideShow show(rig.settings, rig.files, rig.text, *rig.ahead, rig.ahead.get(), rig.random,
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

struct CpuFigures {
  double share = 0;          // of one core
  double framesPerSecond = 0;
};

CpuFigures CpuShare(int fadeSpeed, const std::string& folder, int seconds) {
  Rig rig(fadeSpeed);
  rig.settings.fadeCount = 1000;  // fade all the time: no slide in the window
  SlideShow show(rig.settings, rig.files, rig.text, *rig.ahead, rig.ahead.get(), rig.random,
                 {Utf8ToUtf16(folder), u"Lucida Console"});
  show.Start(SaverClock::now(), rig.facts.width, rig.facts.height);
  BenchLoop loop(rig.display, rig.window, show, rig.facts);
  loop.RunFor(std::chrono::seconds(1));  // past the first art
  const double cpu = CpuSeconds();
  const long frames = loop.Frames();
  const auto begun = Clock::now();
  loop.RunFor(std::chrono::seconds(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - begun).count();
  return {(CpuSeconds() - cpu) / wall, (loop.Frames() - frames) / wall};
}

}  // namespace
}  // namespace glyph::x11

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: x11_saver_bench slide FOLDER [SLIDES] | cpu FOLDER SECONDS\n");
    return 2;
  }
  const std::string mode = argv[1], folder = argv[2];
  if (mode == "slide") return glyph::x11::Slide(folder, argc > 3 ? std::atoi(argv[3]) : 5);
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
  std::printf("CPU with the art alone (no fade): %.2f %% of one core (%.1f frames a second)\n",
              still.share * 100, still.framesPerSecond);
  return 0;
}
