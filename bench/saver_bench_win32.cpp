// The saver's memory and slide time with the real Windows host: the very
// saver window, overlay, picture loader and fonts of Glyphorama.scr.
//
//   saver_bench.exe memory FOLDER
//     Runs the saver on FOLDER's pictures through the first slide, until the
//     second overlay has begun to fade in, then prints the process's peak
//     working set. Meant for a folder holding one huge JPEG (100 megapixels).
//   saver_bench.exe slide FOLDER ROUNDS
//     Runs the saver on FOLDER's pictures, then ROUNDS times marks the
//     overlay as done and times the slide timer's tick, from the flag to the
//     next art painted on the window and the next overlay loaded. Meant for
//     a folder of 24-megapixel JPEGs on a 1920 x 1080 screen.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "saver/saver_settings.h"
#include "base/clock_random.h"
#include "platform/services.h"
#include "base/utf.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/gdi_text.h"
#include "scr/win32/saver_window.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_pictures.h"
#include "platform/win32/win32_process.h"

namespace glyph::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double PeakWorkingSetMb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1.0;
  return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

// Runs the messages of the thread until `done` holds or `bound` has passed.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = Clock::now() + bound;
  MSG message;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

struct Services {
  win32::Win32FileSystem files;
  win32::GdiTextService text;
  win32::Win32PictureLoader pictures;
  ClockRandom random;
  win32::Win32CodePage codePage;
  win32::Win32ProcessInfo process;
  HostServices host{files, text, pictures, random, codePage, process};
};

// The catalogue of the folder, every kind on, in sequential order.
void FillCatalogue(SaverSettings& settings, Catalogue& catalogue, Services& services,
                   const std::u16string& folder) {
  settings.kindEnabled = {1, 1, 1, 1};
  ScanFolder(catalogue, services.files, folder, settings.kindEnabled);
  catalogue.BuildShowOrder(settings.changeMode, services.random);
}

std::unique_ptr<win32::SaverWindow> MakeSaver(const SaverSettings& settings, Catalogue& catalogue,
                                              Services& services) {
  return std::make_unique<win32::SaverWindow>(GetModuleHandleW(nullptr), settings, catalogue,
                                              services.text, services.pictures, services.random,
                                              SaverOptions{});
}

int RunMemory(const std::u16string& folder) {
  const double before = PeakWorkingSetMb();
  Services services;
  SaverSettings settings;
  Catalogue catalogue;
  settings.fadeCount = 1;
  settings.fadeSpeed = 1;
  FillCatalogue(settings, catalogue, services, folder);
  if (catalogue.Empty()) {
    std::cerr << "saver_bench: no picture in the folder\n";
    return 1;
  }
  const auto window = MakeSaver(settings, catalogue, services);
  win32::SaverWindow& saver = *window;
  const auto start = Clock::now();
  if (!saver.Load()) {
    std::cerr << "saver_bench: the picture did not load\n";
    return 1;
  }
  const auto loaded = Clock::now();
  saver.Show();
  // Through the first picture's overlay, the slide (with the picture decoded
  // again in the background) and into the second overlay's fading.
  bool slid = false;  // the first overlay has finished
  const bool fading = PumpUntil(
      [&] {
        const SaverScreen::State state = saver.Screen().CurrentState();
        if (state != SaverScreen::State::kShowing) slid = true;
        const FadeOverlay* overlay = saver.Screen().Overlay();
        return slid && state == SaverScreen::State::kShowing && overlay &&
               overlay->FadeAlpha() >= 10;
      },
      std::chrono::seconds(60));
  const PictureSize natural = saver.Screen().NaturalSize();
  std::printf("screen                      %d x %d\n", saver.Screen().ScreenWidth(),
              saver.Screen().ScreenHeight());
  std::printf("picture                     %d x %d (%.1f megapixels), held as %d x %d\n",
              natural.width, natural.height, natural.width * double(natural.height) / 1e6,
              saver.Screen().Picture().Width(), saver.Screen().Picture().Height());
  std::printf("first art (load, convert)   %.0f ms\n", Milliseconds(loaded - start));
  std::printf("slid to the next overlay    %s\n", fading ? "yes" : "NO");
  std::printf("peak working set, at start  %.1f MB\n", before);
  std::printf("peak working set            %.1f MB (limit 200 MB)\n", PeakWorkingSetMb());
  return fading ? 0 : 1;
}

// Times `rounds` ticks of the slide timer with `pace` of messages between
// them; sorted. Empty when a tick did not advance.
std::vector<double> TimeTicks(win32::SaverWindow& saver, const Catalogue& catalogue, int rounds,
                              std::chrono::milliseconds pace) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    PumpUntil([] { return false; }, pace);
    const std::int32_t shownBefore = saver.Screen().Cycle().ShownPosition();
    saver.Screen().FadeFinished();
    const auto start = Clock::now();
    // The slide check: load, convert, print and paint the art, then the
    // run right after it loads the next overlay with its fitted picture.
    // Run a second on, so that the check is due.
    const SaverTime due = SaverClock::now() + std::chrono::seconds(1);
    saver.RunAt(due);
    saver.RunAt(due);
    GdiFlush();
    times.push_back(Milliseconds(Clock::now() - start));
    if (catalogue.Count() > 1 && saver.Screen().Cycle().ShownPosition() == shownBefore) {
      std::cerr << "saver_bench: the tick did not advance\n";
      return {};
    }
  }
  std::sort(times.begin(), times.end());
  return times;
}

int RunSlide(const std::u16string& folder, int rounds) {
  Services services;
  SaverSettings settings;
  Catalogue catalogue;
  settings.fadeCount = 1;
  settings.fadeSpeed = 0;  // the overlay never fades: only the slide is timed
  FillCatalogue(settings, catalogue, services, folder);
  if (catalogue.Empty()) {
    std::cerr << "saver_bench: no picture in the folder\n";
    return 1;
  }
  const auto window = MakeSaver(settings, catalogue, services);
  win32::SaverWindow& saver = *window;
  if (!saver.Load()) {
    std::cerr << "saver_bench: no picture loaded\n";
    return 1;
  }
  saver.Show();
  PumpUntil([] { return false; }, std::chrono::milliseconds(300));  // let it settle

  // The tick comes when the overlay has finished; the fastest settings
  // (FadeSpeed 1, FadeCount 1) take one cycle of 52 steps at the system's
  // shortest timer interval (10 ms) and the one-second pause. Timed at that
  // pace, and back to back (ticks far faster than any overlay can end).
  const std::vector<double> paced = TimeTicks(saver, catalogue, rounds, std::chrono::milliseconds(1520));
  const std::vector<double> rushed = TimeTicks(saver, catalogue, rounds, std::chrono::milliseconds(0));
  if (paced.empty() || rushed.empty()) return 1;

  // The picture loader alone, on the same pictures and bounds, to tell its
  // share from the rest of the tick.
  std::vector<double> loads;
  for (int i = 0; i < rounds; ++i) {
    win32::DibSurface scratch;
    PictureSize size;
    const std::u16string& path = *catalogue.PathAt(1 + i % catalogue.Count());
    const auto start = Clock::now();
    services.pictures.Load(path, scratch, &size, saver.Screen().ScreenWidth(),
                           saver.Screen().ScreenHeight());
    loads.push_back(Milliseconds(Clock::now() - start));
  }
  std::sort(loads.begin(), loads.end());
  const PictureSize natural = saver.Screen().NaturalSize();
  std::printf("screen                      %d x %d\n", saver.Screen().ScreenWidth(),
              saver.Screen().ScreenHeight());
  std::printf("pictures                    %d of %d x %d, held as %d x %d\n", catalogue.Count(),
              natural.width, natural.height, saver.Screen().Picture().Width(),
              saver.Screen().Picture().Height());
  std::printf("art columns                 %d\n", saver.Screen().ArtColumns());
  std::printf("NextPictureDue to art, at the overlay's fastest pace\n"
              "                            min %.1f ms, median %.1f ms, max %.1f ms (%d rounds; "
              "limit 100 ms)\n",
              paced.front(), paced[paced.size() / 2], paced.back(), rounds);
  std::printf("the same, ticks back to back\n"
              "                            min %.1f ms, median %.1f ms, max %.1f ms\n",
              rushed.front(), rushed[rushed.size() / 2], rushed.back());
  std::printf("the picture loader alone    median %.1f ms\n", loads[loads.size() / 2]);
  std::printf("peak working set            %.1f MB\n", PeakWorkingSetMb());
  return 0;
}

// A Unix path, as the build passes it under Wine, reaches the Unix file
// system through drive Z:.
std::u16string FolderArgument(const char* argument) {
  std::u16string path = Utf8ToUtf16(argument);
  if (!path.empty() && path[0] == u'/') {
    std::replace(path.begin(), path.end(), u'/', u'\\');
    path = u"Z:" + path;
  }
  return path;
}

}  // namespace
}  // namespace glyph::bench

int main(int argc, char** argv) {
  using namespace glyph;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (argc == 3 && mode == "memory") return bench::RunMemory(bench::FolderArgument(argv[2]));
  if (argc == 4 && mode == "slide") {
    return bench::RunSlide(bench::FolderArgument(argv[2]), std::atoi(argv[3]));
  }
  std::cerr << "usage: saver_bench memory FOLDER | saver_bench slide FOLDER ROUNDS\n";
  return 2;
}
