// Draws the saver's stored sample and its demo pictures.
//
//   saver_pictures OUTPUT_FOLDER
//
// writes into OUTPUT_FOLDER:
//   preview_sample.ppm  the preview's sample: character art of a landscape,
//                       152 x 112, made with the saver's own renderer
//   landscape.ppm       800 x 600, the landscape itself (the demo JPEG)
//   sunset.ppm          360 x 480 (the demo bitmap)
//   night.ppm           400 x 300 (the demo GIF)
//   house.wmf           a placeable metafile, 640 x 480 units at 96 per inch
// make-pictures.sh turns the PPM files into JPEG, BMP and GIF.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "bitmap_font.h"
#include "base/memory_surface.h"
#include "art/art_renderer.h"
#include "art/text_target.h"
#include "scenes.h"
#include "wmf_writer.h"

namespace glyph::tools {
namespace {

constexpr int kSampleWidth = 152;
constexpr int kSampleHeight = 112;

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool WritePpm(const std::string& path, const Surface& s) {
  std::string bytes = "P6\n" + std::to_string(s.Width()) + " " + std::to_string(s.Height()) + "\n255\n";
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      const Pixel p = s.Row(y)[x];
      bytes.push_back(static_cast<char>(p >> 16 & 0xFF));
      bytes.push_back(static_cast<char>(p >> 8 & 0xFF));
      bytes.push_back(static_cast<char>(p & 0xFF));
    }
  }
  return WriteFile(path, bytes);
}

// The landscape as the saver shows it: converted to character art, one
// character per cell, printed black on white from the top-left corner.
MemorySurface SampleArt() {
  const MemorySurface picture = DrawLandscape(kSampleWidth * 4, kSampleHeight * 4);
  MemorySurface charScan, resized, art(kSampleWidth, kSampleHeight);
  BitmapTextService text;
  ArtRenderer renderer(charScan, resized);
  SetArtFont(renderer.CharScan(), text, u"Lucida Console", 4);
  renderer.CalibrateGlyphs();
  renderer.BuildToneTable();
  TextTarget window(art);
  window.background = kWhite;
  window.ink = kBlack;
  renderer.RenderArt(picture, renderer.ArtColumnsFor(kSampleWidth), window);
  return art;
}

}  // namespace
}  // namespace glyph::tools

int main(int argc, char** argv) {
  using namespace glyph::tools;
  if (argc != 2) {
    std::cerr << "usage: saver_pictures OUTPUT_FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = WritePpm(folder + "/preview_sample.ppm", SampleArt());
  ok = WritePpm(folder + "/landscape.ppm", DrawLandscape(800, 600)) && ok;
  ok = WritePpm(folder + "/sunset.ppm", DrawSunset(360, 480)) && ok;
  ok = WritePpm(folder + "/night.ppm", DrawNightTown(400, 300)) && ok;
  ok = WriteFile(folder + "/house.wmf", HouseMetafile()) && ok;
  if (!ok) {
    std::cerr << "saver_pictures: cannot write into " << folder << "\n";
    return 1;
  }
  return 0;
}
