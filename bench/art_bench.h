#pragma once
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/surface.h"
#include "platform/text.h"

namespace glyph::bench {

// A picture to convert: a name to print and how to get its pixels.
struct BenchPicture {
  std::string name;
  // Fills the surface with the picture at its natural size; false when it
  // cannot. Timed as the picture's load.
  std::function<bool(Surface&)> load;
};

// A set of characters to measure in the art font, to compare mappings from
// byte codes to characters.
struct CharacterSet {
  std::string name;
  std::u16string characters;  // one per code, codes 31..255
};

// What the bench needs of a platform.
struct BenchPlatform {
  std::string name;
  TextService& text;
  std::function<std::unique_ptr<Surface>()> makeSurface;
  std::vector<BenchPicture> pictures;
  std::vector<CharacterSet> compareSets;
};

// Times the renderer for a 1920 x 1080 screen and prints the figures:
// calibration (font, measuring, tone table), then for every picture its
// load, the reduction, the text conversion and the whole RenderArt with
// printing. Returns 0, or 1 when a picture could not be loaded.
int RunArtBench(BenchPlatform& platform, std::ostream& out);

}  // namespace glyph::bench
