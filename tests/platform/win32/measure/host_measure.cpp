// Measures the Windows host services the saver leans on. Prints one line
// per figure.
#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/utf.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_pictures.h"

namespace {

using glyph::kBlack;
using glyph::kWhite;
using glyph::win32::DibSurface;
using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, so a difference cannot come out
// negative.
double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// On Windows wchar_t is a 16-bit UTF-16 unit like char16_t, so the units can be copied as they
// are.
std::u16string Arg(const wchar_t* s) { return reinterpret_cast<const char16_t*>(s); }

// 225 characters printed one by one into the art cell, every pixel read
// back after each: the work of calibration.
void MeasureCalibration(glyph::win32::GdiTextService& text) {
  auto font = text.CreateGdiFont(u"Lucida Console", 4, true, glyph::TextQuality::Crisp);
  const glyph::TextSize cell = font->Measure(u"A");
  DibSurface s(cell.width, cell.height);
  long long white = 0;
  const auto start = Clock::now();
  // Codes 31 to 255 inclusive make the 225 that the average below divides by; change them
  // together.
  for (int code = 31; code <= 255; ++code) {
    s.Clear(kWhite);
    const char16_t c[2] = {static_cast<char16_t>(code), 0};
    font->Print(s, 0, 0, c, kBlack, kWhite);
    s.Flush();
    for (int y = 0; y < s.Height(); ++y) {
      // The sum is printed at the end, so the compiler cannot drop the reads as useless.
      for (int x = 0; x < s.Width(); ++x) white += s.Row(y)[x] == 0x00FFFFFF;
    }
  }
  const double total = MsSince(start);
  std::printf("calibration: 225 prints into a %dx%d cell with reads: %.2f ms (%.1f us each; %lld white)\n",
              cell.width, cell.height, total, total * 1000 / 225, white);
}

// A full screen of art: rows of printable characters joined by CR LF.
void MeasureArtPrint(glyph::win32::GdiTextService& text, int columns, int rows) {
  auto font = text.CreateGdiFont(u"Lucida Console", 4, true, glyph::TextQuality::Crisp);
  std::u16string art;
  for (int y = 0; y < rows; ++y) {
    if (y) art += u"\r\n";
    // The remainder runs from 0 to 93, which gives codes 33 to 126: printable ASCII without the
    // blank. As 7 and 94 have no common factor, a row goes through all 94 before it repeats.
    for (int x = 0; x < columns; ++x) art += static_cast<char16_t>(33 + (x * 7 + y * 13) % 94);
  }
  DibSurface screen(1920, 1080);
  font->Print(screen, 0, 0, art, kBlack, kWhite);  // warm the glyph cache
  const int runs = 20;
  double printing = 0, clearing = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    screen.Clear(kWhite);
    clearing += MsSince(start);
    const auto printStart = Clock::now();
    font->Print(screen, 0, 0, art, kBlack, kWhite);
    // The flush belongs inside the timed span, or drawing still waiting in GDI's batch would be
    // missing from the figure.
    screen.Flush();
    printing += MsSince(printStart);
  }
  std::printf("art print: %dx%d characters onto 1920x1080: %.2f ms per print, %.2f ms per clear\n",
              columns, rows, printing / runs, clearing / runs);
}

// Times each path from argument first onwards twice over, bounded to a full screen and then
// unbounded, so the two lines show what reducing saves.
void MeasureLoads(int argc, wchar_t** argv, int first) {
  glyph::win32::Win32PictureLoader loader;
  DibSurface target;
  glyph::PictureSize natural;
  for (int i = first; i < argc; ++i) {
    const std::u16string path = Arg(argv[i]);
    for (int reduced = 1; reduced >= 0; --reduced) {
      // The first load of a run starts COM; time the best of three.
      double best = 1e9;
      bool ok = false;
      for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        // A bound of 0 x 0 asks for the natural size.
        ok = loader.Load(path, target, &natural, reduced ? 1920 : 0, reduced ? 1080 : 0);
        best = std::min(best, MsSince(start));
      }
      std::printf("load %s %s: %s natural %dx%d into %dx%d: %.1f ms\n",
                  glyph::Utf16ToUtf8(path).c_str(), reduced ? "bound 1920x1080" : "unbounded",
                  ok ? "ok" : "FAILED", natural.width, natural.height, target.Width(),
                  target.Height(), best);
    }
  }
}

// Loads one picture and prints the peak working set of the process. That peak never falls during a
// process's life, so each figure needs a fresh run in which nothing else was measured.
int MeasurePeak(const std::u16string& path, bool reduced) {
  glyph::win32::Win32PictureLoader loader;
  DibSurface target;
  glyph::PictureSize natural;
  const auto start = Clock::now();
  const bool ok = loader.Load(path, target, &natural, reduced ? 1920 : 0, reduced ? 1080 : 0);
  const double ms = MsSince(start);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
  std::printf("peak %s %s: %s natural %dx%d into %dx%d in %.0f ms; peak working set %.1f MB\n",
              glyph::Utf16ToUtf8(path).c_str(), reduced ? "bound 1920x1080" : "unbounded",
              ok ? "ok" : "FAILED", natural.width, natural.height, target.Width(),
              target.Height(), ms, counters.PeakWorkingSetSize / 1048576.0);
  // Becomes the exit code, so a script can tell a failed load from a good one.
  return ok ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The peak modes return before the other measurements can raise the peak.
  if (argc >= 3 && Arg(argv[1]) == u"--peak") return MeasurePeak(Arg(argv[2]), true);
  if (argc >= 3 && Arg(argv[1]) == u"--peak-unbounded") return MeasurePeak(Arg(argv[2]), false);
  glyph::win32::GdiTextService text;
  MeasureCalibration(text);
  // 640 by 180 characters fill 1920 x 1080 when a cell is 3 x 6 pixels.
  MeasureArtPrint(text, 640, 180);
  MeasureLoads(argc, argv, 1);
  return 0;
}
