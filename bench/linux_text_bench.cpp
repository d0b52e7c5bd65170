// Timing of the Linux text service for the art: the service's start
// (fontconfig's configuration), the calibration of the art font (font,
// measuring every code, tone table) and printing a screen of art. Not a
// test: build and run it with the target run_linux_text_bench.
#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "art/art_charset.h"
#include "art/glyph_tone_table.h"
#include "art/reading_glyphs.h"
#include "art/text_target.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "platform/linux/freetype_text.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Returns all times in ascending order, so front() is the fastest. Report reads both that and the
// middle element, so runs must be at least 1; with a single run the two are the same.
template <typename Fn>
std::vector<double> Times(int runs, Fn fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    fn();
    times.push_back(Since(start));
  }
  std::sort(times.begin(), times.end());
  return times;
}

void Report(const std::string& what, const std::vector<double>& t, double target = 0) {
  std::cout << "  " << std::left << std::setw(44) << what << std::right << std::fixed
            << std::setprecision(2) << std::setw(8) << t[t.size() / 2] << " ms median"
            << std::setw(8) << t.front() << " ms fastest";
  if (target > 0) std::cout << (t[t.size() / 2] < target ? "  (target < " : "  (OVER target < ") << target << " ms)";
  std::cout << "\n";
}

}  // namespace

int main() {
  using namespace glyph;
  // The counter is an int because a std::uint8_t could never exceed 255 and the loop would not
  // end.
  std::u16string artCharacters;
  for (int code = 1; code <= 255; ++code) artCharacters += ArtCharacter(static_cast<std::uint8_t>(code));

  // The clock starts after the character string is built, so the figure covers the service's
  // constructor alone.
  const Clock::time_point start = Clock::now();
  linux_host::FreeTypeTextService text(96, artCharacters);
  const double serviceStart = Since(start);

  MemorySurface cellSurface;
  TextTarget cell(cellSurface);
  GlyphToneTable tones;
  std::cout << "Linux text service, the art font \"Lucida Console\" at 4 points, 96 dpi\n";
  std::cout << "  " << std::left << std::setw(44) << "service start (fontconfig configuration)"
            << std::right << std::fixed << std::setprecision(2) << std::setw(8) << serviceStart
            << " ms, once per process\n";
  // Has to stay ahead of the repeated calibration below, or the font lookup would already have
  // happened when it is timed.
  const std::vector<double> first = Times(1, [&] {
    SetArtFont(cell, text, u"Lucida Console", 4);
    tones.CalibrateGlyphs(cell);
    tones.BuildToneTable();
  });
  Report("first calibration (font lookup included)", first, 10);
  // The same steps again, now with the font looked up before. The last run leaves the font and
  // cell size that the printing below relies on.
  const std::vector<double> calibration = Times(21, [&] {
    SetArtFont(cell, text, u"Lucida Console", 4);
    tones.CalibrateGlyphs(cell);
    tones.BuildToneTable();
  });
  Report("calibration: font, 225 codes, tone table", calibration, 10);
  std::cout << "  face " << Utf16ToUtf8(cell.font->FaceName())
            << ", cell " << cellSurface.Width() << " x " << cellSurface.Height() << "\n";

  // A screen of art: 640 x 154 cells of every art character in turn.
  const int columns = 1920 / cellSurface.Width();
  // Integer division drops a partial cell at the edge. With a cell 7 pixels high, 1080 / 7 gives
  // 154 rows, which cover 1078 pixels. The cell surface has its size only after calibration.
  const int rows = 1080 / cellSurface.Height();
  std::u16string art;
  for (int y = 0; y < rows; ++y) {
    // The break goes before each row but the first, so the text does not end in an empty line.
    if (y) art += u"\r\n";
    for (int x = 0; x < columns; ++x) {
      // The remainder is 0..224, so the code stays within 31..255. As 7 and 225 share no factor, a
      // row goes through all 225 codes before one repeats. At x = 40, y = 0 the sum is 280, the
      // remainder 55 and the code 86.
      art += ArtCharacter(static_cast<std::uint8_t>(31 + (x * 7 + y * 13) % 225));
    }
  }
  MemorySurface screen(1920, 1080);
  const std::vector<double> print =
      Times(21, [&] { cell.font->Print(screen, 0, 0, art, kBlack, kWhite); });
  Report("print " + std::to_string(columns) + " x " + std::to_string(rows) + " cells", print);
  const std::vector<double> measure = Times(21, [&] { (void)cell.font->Measure(art); });
  Report("measure the same text", measure);

  // Reading art's measurement: fontconfig's monospace at a terminal's size,
  // smooth, every code of the set with its parts.
  std::cout << "Reading glyphs, fontconfig's \"monospace\" at 11 points, smooth, 96 dpi\n";
  ReadingGlyphs reading;
  MemorySurface readingCell;
  // The font is created inside the timed function, so each run pays for it. The glyphs and their
  // cell surface live outside, so the last run's results can be printed at the end.
  const auto measureReading = [&] {
    const std::unique_ptr<Font> font =
        text.CreateFont(u"monospace", 11, /*fixedPitch=*/true, TextQuality::Smooth);
    reading.Measure(*font, readingCell, GlyphToneTable::kFirstMeasuredCode, 255);
  };
  Report("first measurement (font lookup included)", Times(1, measureReading), 20);
  const std::vector<double> readingTimes = Times(21, measureReading);
  Report("measurement: font, codes with their parts", readingTimes, 20);
  std::cout << "  " << reading.Glyphs().size() << " glyphs, cell " << reading.CellWidth() << " x "
            << reading.CellHeight() << "\n";
  // Only the medians of the repeated runs decide the exit code. The first runs are printed against
  // the same targets but cannot fail the bench, and printing and measuring the screen have no
  // target.
  return calibration[calibration.size() / 2] < 10 && readingTimes[readingTimes.size() / 2] < 20
             ? 0
             : 1;
}
