// Draws the stored pictures of the settings dialog: the window icon, the
// pointer, the texture strip, the button face, the header plate and the
// option and check marks. Usage: draw_dialog_pictures OUTPUT_FOLDER
// Bitmaps, the icon and the pointer are written here; the JPEGs go through
// ImageMagick's `convert`, which must be on the path.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture_files.h"
#include "raster_image.h"

namespace glyph::tools {
namespace {

// The mean colour of the texture: what lies around the plates and marks.
constexpr Rgb kTextureMean{170, 170, 174};
// The dark rim shared by the header plate, the option marks and the check marks.
constexpr Rgb kOutline{70, 70, 80};

// Horizontal streaks: noise smoothed along the row, as a brush leaves it.
double Streak(int x, int y, std::uint32_t seed, int reach) {
  // Averages 2 * reach + 1 samples. With a reach of 12, neighbouring pixels share 24 of their 25
  // samples, so brightness changes slowly along a row while separate rows stay unrelated.
  double sum = 0;
  for (int k = -reach; k <= reach; ++k) sum += Noise(x + k, y, seed);
  return sum / (2 * reach + 1);
}

// Adds up a brightness per row, a vertical slope, streaks and fine grain around the base. The
// three noise terms take seed, seed + 1 and seed + 2 so that they don't repeat one another's
// pattern.
RasterImage BrushedTexture(int width, int height, double base, double depth, double shade,
                           std::uint32_t seed) {
  RasterImage image(width, height);
  for (int y = 0; y < height; ++y) {
    const double row = Noise(0, y, seed) * depth * 0.4;
    // Runs from +shade / 2 in the top row to -shade / 2 in the bottom one: a shade of 26 gives +13
    // down to -13. A single row would divide by zero, so it gets no slope.
    const double slope = height > 1 ? shade * (0.5 - static_cast<double>(y) / (height - 1)) : 0;
    for (int x = 0; x < width; ++x) {
      // Averaging flattens the streak noise, hence its larger factor.
      const double v = base + row + slope + Streak(x, y, seed + 1, 12) * depth * 4 +
                       Noise(x, y, seed + 2) * depth * 0.3;
      image.At(x, y) = {ClampByte(v), ClampByte(v), ClampByte(v + 4)};
    }
  }
  return image;
}

// The share of a pixel inside a shape, by 4 x 4 samples.
template <typename Inside>
double Coverage(int x, int y, Inside inside) {
  // The samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel each way. An edge that covers half of
  // them returns 0.5, which callers use as a blending weight to smooth the outline.
  int hits = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      if (inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0)) ++hits;
    }
  }
  return hits / 16.0;
}

// Measures the distance to the nearest point of the rectangle shrunk by the radius, so only the
// corners are cut. With a radius of 8 at the origin, (1, 1) clamps to (8, 8); the squared distance
// 98 exceeds 64 and the point is outside. Both sides must be at least twice the radius, or
// std::clamp gets its bounds in the wrong order.
bool InRoundedRect(double px, double py, double left, double top, double right, double bottom,
                   double radius) {
  if (px < left || px > right || py < top || py > bottom) return false;
  const double cx = std::clamp(px, left + radius, right - radius);
  const double cy = std::clamp(py, top + radius, bottom - radius);
  return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
}

RasterImage HeaderPlate() {
  const int w = 95, h = 22;
  RasterImage image(w, h, kTextureMean);
  for (int y = 0; y < h; ++y) {
    const double t = static_cast<double>(y) / (h - 1);
    const Rgb face = Mix({244, 244, 248}, {160, 160, 170}, t);
    for (int x = 0; x < w; ++x) {
      const double outer = Coverage(x, y, [&](double px, double py) {
        return InRoundedRect(px, py, 0, 0, w, h, 8);
      });
      // Inset by one pixel with a radius smaller by one, so both shapes share their corner centres
      // and the rim keeps an even width round the bends.
      const double inner = Coverage(x, y, [&](double px, double py) {
        return InRoundedRect(px, py, 1, 1, w - 1, h - 1, 7);
      });
      // The outline goes down first and the face over it; the other way round the outline would
      // cover the face, as the outer shape contains the inner one.
      Rgb c = Mix(kTextureMean, kOutline, outer);
      c = Mix(c, face, inner);
      image.At(x, y) = c;
    }
  }
  return image;
}

// Stacks discs around one centre: the outline, a shaded face inside it and, when on, a red dot.
RasterImage OptionMark(bool on) {
  const int side = 13;
  // 6.5 is the middle of 13 pixels, and a radius of 6.4 just stays inside the picture.
  const double centre = 6.5, radius = 6.4;
  RasterImage image(side, side, kTextureMean);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      auto within = [&](double r, double ox, double oy) {
        // Captures by value because the returned test outlives the parameters r, ox and oy.
        return [=](double px, double py) {
          return (px - ox) * (px - ox) + (py - oy) * (py - oy) <= r * r;
        };
      };
      const double ring = Coverage(x, y, within(radius, centre, centre));
      const double face = Coverage(x, y, within(radius - 1.2, centre, centre));
      // Distance from a light spot up and left of the centre: 0 at pixel (4, 4), and still below 1
      // at the far rim of the face, so the shading doesn't overrun its darker colour.
      const double light = std::hypot(x + 0.5 - 4.5, y + 0.5 - 4.5) / 9.0;
      Rgb c = Mix(kTextureMean, kOutline, ring);
      c = Mix(c, Mix({255, 255, 255}, {196, 196, 204}, light), face);
      if (on) {
        const double dot = Coverage(x, y, within(3.3, centre, centre));
        c = Mix(c, {214, 24, 24}, dot);
        // A single pale pixel, up and left of the middle, makes the dot look glossy.
        if (x == 5 && y == 5) c = Mix(c, {255, 150, 150}, 0.7);
      }
      image.At(x, y) = c;
    }
  }
  return image;
}

// The mark is a filled square, not a tick: when on, a blue block replaces the middle of the box.
RasterImage CheckMark(bool on) {
  const int side = 12;
  RasterImage image(side, side, kTextureMean);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
      // Pixels 2 to 9 each way, which leaves a one-pixel ring of the pale face between the outline
      // and the blue.
      const bool filled = x >= 2 && y >= 2 && x <= side - 3 && y <= side - 3;
      Rgb c = edge ? kOutline : Mix({252, 252, 252}, {216, 216, 224}, (x + y) / 22.0);
      if (on && filled) c = Mix({70, 120, 240}, {20, 60, 190}, (x + y) / 18.0);
      image.At(x, y) = c;
    }
  }
  return image;
}

// A 6 x 6 x 6 colour cube in steps of 51 gives 216 entries, with (0, 0, 0) first; greys fill the
// rest up to the 256 that an 8-bit index can reach.
std::vector<Rgb> IconPalette() {
  std::vector<Rgb> palette;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        palette.push_back({static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                           static_cast<std::uint8_t>(b * 51)});
      }
    }
  }
  // Adds 40 greys, from 8 to 8 + 39 * 6 = 242, so v stays within a byte.
  for (int i = 0; palette.size() < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(8 + i * 6);
    palette.push_back({v, v, v});
  }
  return palette;
}

// A "G" built of small character cells on the dialog's shaded blue.
RasterImage Icon() {
  const int side = 32;
  RasterImage image(side, side);
  for (int y = 0; y < side; ++y) {
    // Half a sine wave over the height: 0 in the top row, 180 at row 16 and about 18 in the last
    // row, so the blue is brightest across the middle.
    const int v = static_cast<int>(std::lround(std::fabs(180 * std::sin(y / (side / 3.142)))));
    for (int x = 0; x < side; ++x) {
      const bool inside = InRoundedRect(x + 0.5, y + 0.5, 0, 0, side, side, 6);
      // The corners outside the rounded square become transparent; the colour they still receive
      // is ignored when the icon is written.
      image.SetOpaque(x, y, inside);
      image.At(x, y) = {ClampByte(v * 0.35), ClampByte(v * 0.35), ClampByte(60 + v * 0.6)};
      const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
      const double r = std::hypot(dx, dy);
      // dy is negated because rows count downwards; angles then grow anticlockwise from the right.
      const double angle = std::atan2(-dy, dx) * 180 / 3.14159265;
      // The gap from -5 to 45 degrees is the opening of the letter, at the upper right.
      const bool ring = r >= 7.5 && r <= 12.5 && !(angle > -5 && angle < 45);
      // The crossbar runs from near the centre to the right, and the limit on r ends it at the
      // ring's outer edge.
      const bool bar = y >= 15 && y <= 19 && x >= 17 && x <= 28 && r <= 12.8;
      // Glyph cells: 4 x 4 with a one-pixel gap, so the letter reads as text.
      const bool cellInk = (x % 4 != 3) && (y % 4 != 3);
      if ((ring || bar) && cellInk) image.At(x, y) = {250, 250, 255};
    }
  }
  return image;
}

// Sixteen entries match the four-bit indices of the cursor file. Black comes first, the index
// given to transparent pixels.
std::vector<Rgb> VgaPalette() {
  return {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
          {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
          {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
          {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
}

// A hand whose index finger points up; its tip is the hot spot (12, 1).
RasterImage Pointer() {
  // 'X' is the black outline, 'o' the white fill and '.' transparent. Rows may stop early, as
  // whatever they leave out counts as transparent.
  const char* rows[] = {
      "",
      "...........XX",
      "..........XooX",
      "..........XooX",
      "..........XooX",
      "..........XooX",
      "..........XooXXX",
      "..........XooXooXXX",
      "..........XooXooXooXX",
      "..........XooXooXooXoX",
      "......XX..XooooooooXooX",
      "......XoX.XoooooooooooX",
      "......XooXXoooooooooooX",
      ".......XooXoooooooooooX",
      "........XooooooooooooX",
      "........XooooooooooooX",
      ".........XoooooooooooX",
      ".........XooooooooooX",
      "..........XoooooooooX",
      "..........XoooooooooX",
      "...........XooooooooX",
      "...........XXXXXXXXXX",
  };
  RasterImage image(32, 32);
  for (int y = 0; y < 32; ++y) {
    const std::string row = y < static_cast<int>(std::size(rows)) ? rows[y] : "";
    for (int x = 0; x < 32; ++x) {
      const char c = x < static_cast<int>(row.size()) ? row[x] : '.';
      image.SetOpaque(x, y, c != '.');
      image.At(x, y) = c == 'o' ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    }
  }
  return image;
}

// The PPM is only a stepping stone: it is written beside the target, encoded, then removed even
// when the encoder fails.
bool WriteJpeg(const std::string& folder, const std::string& name, const RasterImage& image) {
  const std::string ppm = folder + "/" + name + ".ppm";
  const std::string jpeg = folder + "/" + name + ".jpg";
  if (!WritePpm(ppm, image)) return false;
  // The 1x1 sampling keeps colour at full resolution, which matters in pictures a dozen pixels
  // wide.
  const std::string command = "convert '" + ppm + "' -strip -quality 95 -sampling-factor 1x1 '" + jpeg + "'";
  const bool encoded = std::system(command.c_str()) == 0;
  std::remove(ppm.c_str());
  return encoded;
}

}  // namespace
}  // namespace glyph::tools

int main(int argc, char** argv) {
  using namespace glyph::tools;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  // &= doesn't short-circuit, so one failed picture doesn't keep the later ones from being
  // written.
  bool ok = true;
  // Base 170 with the texture's extra 4 in blue matches kTextureMean, so plates and marks blend
  // into this strip.
  ok &= WriteBmp24(out + "/texture.bmp", BrushedTexture(563, 21, 170, 9, 0, 11));
  ok &= WriteBmp24(out + "/button_face.bmp", BrushedTexture(103, 37, 216, 5, 26, 23));
  ok &= WriteIcon256(out + "/dialog.ico", Icon(), IconPalette());
  ok &= WriteCursor16(out + "/pointer.cur", Pointer(), VgaPalette(), 12, 1);
  ok &= WriteJpeg(out, "header_plate", HeaderPlate());
  ok &= WriteJpeg(out, "option_off", OptionMark(false));
  ok &= WriteJpeg(out, "option_on", OptionMark(true));
  ok &= WriteJpeg(out, "check_off", CheckMark(false));
  ok &= WriteJpeg(out, "check_on", CheckMark(true));
  if (!ok) {
    std::fprintf(stderr, "draw_dialog_pictures: could not write every picture into %s\n", out.c_str());
    return 1;
  }
  return 0;
}
