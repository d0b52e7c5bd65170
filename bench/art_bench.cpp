/*
 * Times the stages that turn pictures into character art and prints the figures, some beside a
 * target. The art font is calibrated first, because the column count, the cell size and the tone
 * table used for the pictures come from it. Each picture is then loaded, reduced to one pixel per
 * character cell, turned into text and finally put through RenderArt as a whole. The renderer and
 * the separate steps share the surface for the reduced picture, and their texts are compared at
 * the end.
 */
#include "bench/art_bench.h"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <set>

#include "base/raster.h"
#include "art/art_charset.h"
#include "art/art_renderer.h"
#include "art/glyph_tone_table.h"
#include "art/picture_to_text.h"

namespace glyph::bench {
namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs fn `runs` times and gives the fastest and the median time in ms.
struct Timing {
  double fastest = 0, median = 0;
};

// Needs runs >= 1, since an empty list has no front. The median is the element at size / 2 after
// sorting: index 1 of 3 runs, index 10 of 20, so an even count takes the upper of the two middle
// times.
template <typename Fn>
Timing Time(int runs, Fn fn) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    fn();
    times.push_back(MillisecondsSince(start));
  }
  std::sort(times.begin(), times.end());
  return {times.front(), times[times.size() / 2]};
}

// The median, not the fastest time, is held against the target, and a median equal to it counts as
// over. A target of 0 prints no verdict.
void Report(std::ostream& out, const std::string& what, Timing t, double target = 0) {
  out << "  " << std::left << std::setw(34) << what << std::right << std::fixed
      << std::setprecision(2) << std::setw(9) << t.median << " ms median" << std::setw(9)
      << t.fastest << " ms fastest";
  if (target > 0) out << (t.median < target ? "   (target < " : "   (OVER target < ") << target << " ms)";
  out << "\n";
}

// Works per UTF-16 unit, so a character outside the basic plane gives two question marks.
std::string Narrow(std::u16string_view s) {
  std::string n;
  for (char16_t c : s) n += c < 0x80 ? static_cast<char>(c) : '?';
  return n;
}

// The tone range the font gives a set of characters: how wide, and how
// many distinct tones it offers.
void CompareCharacterSet(const CharacterSet& set, const Font& font, Surface& cell,
                         std::ostream& out) {
  // The limits start reversed so that the first tone sets both; an empty set prints 255.00 .. 0.00
  // with 0 distinct.
  float low = 255.0f, high = 0.0f;
  std::set<float> tones;
  for (char16_t c : set.characters) {
    // Without clearing, ink of the previous character could stay in the cell and be measured
    // again.
    cell.Clear(kWhite);
    font.Print(cell, 0, 0, std::u16string_view(&c, 1), kBlack, kWhite);
    cell.Flush();
    const float tone = MeasureInk(cell);
    low = std::min(low, tone);
    high = std::max(high, tone);
    tones.insert(tone);
  }
  out << "  " << std::left << std::setw(34) << set.name << std::right << std::fixed
      << std::setprecision(2) << "tones " << low << " .. " << high << ", " << tones.size()
      << " distinct\n";
}

}  // namespace

int RunArtBench(BenchPlatform& platform, std::ostream& out) {
  out << "Character-art bench, " << platform.name << ", screen " << kScreenWidth << " x "
      << kScreenHeight << "\n";
  std::unique_ptr<Surface> charScan = platform.makeSurface();
  std::unique_ptr<Surface> resized = platform.makeSurface();
  std::unique_ptr<Surface> windowSurface = platform.makeSurface();
  std::unique_ptr<Surface> original = platform.makeSurface();
  windowSurface->Resize(kScreenWidth, kScreenHeight);
  ArtRenderer art(*charScan, *resized);
  TextTarget window(*windowSurface);
  window.background = kWhite;
  window.ink = kBlack;

  // The steps build on each other: the font, then its glyphs' tones, then the table made from
  // them. What the fifth run leaves in the renderer is used for everything below.
  const Timing calibration = Time(5, [&] {
    SetArtFont(art.CharScan(), platform.text, u"Lucida Console", 4);
    art.CalibrateGlyphs();
    art.BuildToneTable();
  });
  const int columns = art.ArtColumnsFor(kScreenWidth);
  const GlyphToneTable& tones = art.Tones();
  // Several tones can share one code, so the set counts how many codes the table really uses.
  const std::set<int> used(tones.toneToGlyph.begin(), tones.toneToGlyph.end());
  out << "Art font: " << Narrow(art.CharScan().font->FaceName()) << " "
      << art.CharScan().font->Points() << " pt, cell " << art.CellWidth() << " x "
      << art.CellHeight() << ", " << columns << " columns; tones " << std::fixed
      << std::setprecision(2) << tones.toneMin << " .. " << tones.toneMax << ", "
      << used.size() << " distinct codes in the tone table\n";
  Report(out, "calibration", calibration, 50);
  out << "Tone of each code (rows of 16 codes from 0x" << std::hex << 16 << std::dec
      << ", codes 31 and below left out):\n";
  for (int row = 0x10; row <= 0xF0; row += 0x10) {
    out << "  " << std::hex << std::setw(2) << row << std::dec << ":";
    for (int code = row; code < row + 16; ++code) {
      // The width applies to the empty string too, so a skipped code still takes four columns and
      // the rows stay aligned.
      out << std::setw(4);
      if (code < GlyphToneTable::kFirstMeasuredCode) {
        out << "";
      } else {
        // Adding 0.5 before the cast rounds to the nearest whole tone: 12.6 becomes 13.1 and
        // prints as 13.
        out << static_cast<int>(tones.glyphTone[code] + 0.5f);
      }
    }
    out << "\n";
  }

  if (!platform.compareSets.empty()) {
    out << "Tone range of code-to-character mappings in the art font:\n";
    for (const CharacterSet& set : platform.compareSets) {
      CompareCharacterSet(set, *art.CharScan().font, *charScan, out);
    }
  }

  int status = 0;
  for (const BenchPicture& picture : platform.pictures) {
    bool loaded = true;
    // After one failure the && skips the remaining loads, and loaded stays false.
    const Timing load = Time(3, [&] { loaded = loaded && picture.load(*original); });
    if (!loaded) {
      out << picture.name << ": could not be loaded\n";
      status = 1;
      continue;
    }
    const int rows = ArtRows(original->Width(), original->Height(), columns, art.CellWidth(),
                             art.CellHeight());
    out << picture.name << ": " << original->Width() << " x " << original->Height() << " -> "
        << columns << " x " << rows << " cells\n";
    Report(out, "load", load);
    // Sized before the timing starts, so the reduction's figure leaves this out.
    resized->Resize(columns, rows);
    const Timing reduction = Time(20, [&] {
      StretchCopyAveraged(*original, Rect{0, 0, original->Width(), original->Height()}, *resized,
                          Rect{0, 0, columns, rows});
    });
    std::string text;
    const Timing conversion = Time(20, [&] { text = PictureToText(*resized, tones); });
    // Timed as one unit rather than by adding the two medians, which may come from different runs.
    // Its last text is the one compared with RenderArt's.
    const Timing both = Time(20, [&] {
      StretchCopyAveraged(*original, Rect{0, 0, original->Width(), original->Height()}, *resized,
                          Rect{0, 0, columns, rows});
      text = PictureToText(*resized, tones);
    });
    const Timing render = Time(10, [&] { art.RenderArt(*original, columns, window); });
    Report(out, "reduction (area average)", reduction);
    Report(out, "picture to text", conversion);
    // The target holds for a picture of screen size; a larger one costs
    // its extra pixels in the reduction.
    Report(out, "conversion (reduction + text)", both,
           original->Width() * original->Height() <= kScreenWidth * kScreenHeight ? 5 : 0);
    Report(out, "RenderArt (conversion + print)", render);
    // Differing art also turns the result to 1, as a failed load does; a missed target is only
    // printed.
    if (art.ArtText() != text) {
      out << "  RenderArt made different art from its steps\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace glyph::bench
