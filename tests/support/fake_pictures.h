#pragma once
// Stand-ins for the platform services that the saver's logic runs on.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "platform/pictures.h"
#include "base/random.h"
#include "platform/text.h"

namespace glyph::testing {

// A fixed-pitch font of 3 x 6 cells. A character prints as a column of ink
// whose height grows with its code, so different characters have different
// tones, as in a real font.
class BlockFont : public Font {
 public:
  static constexpr int kCellWidth = 3;
  static constexpr int kCellHeight = 6;
  std::u16string FaceName() const override { return u"Block"; }
  int Points() const override { return 4; }
  TextSize Measure(std::u16string_view text) const override {
    return {static_cast<int>(text.size()) * kCellWidth, kCellHeight};
  }
  void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
             Colour background) const override;
};

class BlockTextService : public TextService {
 public:
  std::unique_ptr<Font> CreateFont(std::u16string_view, double, bool, TextQuality) override {
    return std::make_unique<BlockFont>();
  }
};

// Pictures by path. A path not listed fails to load, as a missing file
// does. A picture may be marked as decoded at a fraction of its size, as a
// huge photo is.
class FakePictureLoader : public PictureLoader {
 public:
  struct Picture {
    int width = 0, height = 0;
    Colour colour = kBlack;
    int reduction = 1;  // the surface gets width / reduction x height / reduction
    int heldHeight = 0;  // when set, the surface's height instead
  };
  std::map<std::u16string, Picture> pictures;
  struct Call {
    std::u16string path;
    int maxWidth, maxHeight;
  };
  std::vector<Call> calls;

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override;
  std::vector<std::u16string> LoadedPaths() const;
};

// Draws fixed values in turn and counts the re-seeds.
class CountingRandom : public RandomSource {
 public:
  std::vector<double> draws{0.0};
  int reseeds = 0;
  int drawn = 0;
  void Reseed() override { ++reseeds; }
  double Draw() override { return draws[static_cast<std::size_t>(drawn++) % draws.size()]; }
};

}  // namespace glyph::testing
