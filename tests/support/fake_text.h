#pragma once
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/text.h"

namespace glyph::testing {

// How many pixels of its cell a character inks.
using InkCount = std::function<int(char16_t)>;

// N pixels for the characters of a table, none for the others.
inline InkCount InkTable(std::map<char16_t, int> inkPixels) {
  return [table = std::move(inkPixels)](char16_t c) {
    const auto found = table.find(c);
    return found == table.end() ? 0 : found->second;
  };
}

// A fixed-pitch font whose glyphs are known ink patterns: every character
// fills its cell with background and then inks its first N pixels in
// reading order (N set per character). Tones measured with it are therefore
// exact: 255 x (cell - N) / cell. Characters marked wide advance two cells,
// as a substitute font may print some.
class FakeFont final : public Font {
 public:
  struct PrintCall {
    Surface* target;
    int x, y;
    std::u16string text;
    Colour ink, background;
  };

  FakeFont(int cellWidth, int cellHeight, std::map<char16_t, int> inkPixels,
           std::u16string face = u"Fake Mono", int points = 4, std::u16string wide = {})
      : FakeFont(cellWidth, cellHeight, InkTable(std::move(inkPixels)), std::move(face), points,
                 std::move(wide)) {}
  // With inkPixels any callable of a character (a braced table goes to the
  // constructor above).
  template <typename Ink, typename = std::enable_if_t<std::is_invocable_r_v<int, Ink, char16_t>>>
  FakeFont(int cellWidth, int cellHeight, Ink inkPixels, std::u16string face, int points,
           std::u16string wide = {})
      : cellWidth_(cellWidth),
        cellHeight_(cellHeight),
        inkPixels_(std::move(inkPixels)),
        face_(std::move(face)),
        points_(points),
        wide_(std::move(wide)) {}

  std::u16string FaceName() const override { return face_; }
  int Points() const override { return points_; }

  TextSize Measure(std::u16string_view text) const override {
    const std::vector<std::u16string_view> lines = Lines(text);
    int longest = 0;
    for (auto line : lines) {
      int width = 0;
      for (char16_t c : line) width += Advance(c);
      longest = std::max(longest, width);
    }
    return {longest, cellHeight_ * static_cast<int>(lines.size())};
  }

  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override {
    prints.push_back({&target, x, y, std::u16string(text), ink, background});
    const std::vector<std::u16string_view> lines = Lines(text);
    for (std::size_t l = 0; l < lines.size(); ++l) {
      int left = x;
      for (char16_t c : lines[l]) {
        DrawCell(target, left, y + cellHeight_ * static_cast<int>(l), c, ink, background);
        left += Advance(c);
      }
    }
  }

  mutable std::vector<PrintCall> prints;

 private:
  static std::vector<std::u16string_view> Lines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(u"\r\n", start)) != std::u16string_view::npos;
         start = at + 2) {
      lines.push_back(text.substr(start, at - start));
    }
    lines.push_back(text.substr(start));
    return lines;
  }

  int Advance(char16_t c) const {
    return wide_.find(c) == std::u16string::npos ? cellWidth_ : 2 * cellWidth_;
  }

  void DrawCell(Surface& target, int left, int top, char16_t c, Colour ink,
                Colour background) const {
    const int inked = inkPixels_(c);
    const int width = Advance(c);
    for (int i = 0; i < width * cellHeight_; ++i) {
      const int x = left + i % width, y = top + i / width;
      if (x < 0 || y < 0 || x >= target.Width() || y >= target.Height()) continue;
      target.Row(y)[x] = ColourToPixel(i < inked ? ink : background);
    }
  }

  int cellWidth_, cellHeight_;
  InkCount inkPixels_;
  std::u16string face_;
  int points_;
  std::u16string wide_;
};

// Makes FakeFonts of one design and remembers what was asked for. Every
// face is there unless installedFaces is set: then a face not in it gets the
// first of them instead, as a system substitutes a missing face.
class FakeTextService final : public TextService {
 public:
  FakeTextService(int cellWidth, int cellHeight, std::map<char16_t, int> inkPixels)
      : FakeTextService(cellWidth, cellHeight, InkTable(std::move(inkPixels))) {}
  template <typename Ink, typename = std::enable_if_t<std::is_invocable_r_v<int, Ink, char16_t>>>
  FakeTextService(int cellWidth, int cellHeight, Ink inkPixels)
      : cellWidth_(cellWidth), cellHeight_(cellHeight), inkPixels_(std::move(inkPixels)) {}

  std::unique_ptr<Font> CreateFont(std::u16string_view face, double points, bool fixedPitch,
                                   TextQuality quality) override {
    requests.push_back({std::u16string(face), points, fixedPitch, quality});
    std::u16string used(face);
    if (!installedFaces.empty() &&
        std::find(installedFaces.begin(), installedFaces.end(), used) == installedFaces.end()) {
      used = installedFaces.front();
    }
    return std::make_unique<FakeFont>(cellWidth_, cellHeight_, inkPixels_, std::move(used),
                                      static_cast<int>(points + 0.5));
  }

  std::vector<std::u16string> installedFaces;

  struct Request {
    std::u16string face;
    double points;
    bool fixedPitch;
    TextQuality quality;
  };
  std::vector<Request> requests;

 private:
  int cellWidth_, cellHeight_;
  InkCount inkPixels_;
};

}  // namespace glyph::testing
