/*
 * Computes three pictures pixel by pixel from formulas. Every Draw function turns the pixel centre
 * into u (across) and v (down), both between 0 and 1, so positions scale with the requested size.
 * Tests then run from the back of the scene to the front, and a later hit overwrites or tints the
 * colour c, so their order decides what covers what. Mix blends in doubles, and ToPixel rounds
 * once at the end.
 */
#include "scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace glyph::tools {
namespace {

struct Rgb {
  double r, g, b;
};

// The clamp lets callers pass a plain distance times a slope as t: past either end the blend
// simply stays at a or b.
Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Pixel ToPixel(Rgb c) {
  auto byte = [](double v) { return static_cast<Pixel>(std::clamp(std::lround(v), 0L, 255L)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// A repeatable hash of a lattice point, 0 <= h < 1, for stars and windows.
double Hash(int x, int y) {
  // Unsigned arithmetic wraps on overflow, which the hash relies on; with signed integers the
  // overflow would be undefined.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>(h ^ (h >> 16)) / 4294967296.0;
}

// Gives the v of a skyline at u. As v grows downwards, a smaller result is a higher peak. The far
// hills (0.38, 0.05, 0.03) stay between 0.288 and 0.472.
double Ridge(double u, double base, double a1, double f1, double a2, double f2, double phase) {
  return base + a1 * std::sin(u * f1 + phase) + a2 * std::sin(u * f2 + 2.0 * phase) +
         0.012 * std::sin(u * 37.0 + phase);
}

// Distance from (u, v) to the pine's outline: inside when the point lies in
// the triangle of the crown or on the trunk.
bool InPine(double u, double v, double cx, double baseV, double heightV, double halfWidth) {
  const double topV = baseV - heightV;
  if (v < topV || v > baseV + heightV * 0.12) return false;
  if (v > baseV) return std::abs(u - cx) < halfWidth * 0.12;
  // t runs from 0 at the tip to 1 at the foot of the crown, so the crown widens downwards; jag
  // pulls the edge in by up to 15% to suggest branches.
  const double t = (v - topV) / heightV;
  const double jag = 0.85 + 0.15 * std::abs(std::sin(t * 14.0));
  return std::abs(u - cx) < halfWidth * t * jag;
}

}  // namespace

MemorySurface DrawLandscape(int width, int height) {
  MemorySurface s(width, height);
  const Rgb skyTop{28, 70, 160}, skyLow{205, 228, 250}, sun{255, 246, 200};
  const Rgb farHills{118, 128, 160}, nearHills{62, 88, 78}, snow{240, 244, 250};
  const Rgb meadowFar{110, 160, 70}, meadowNear{60, 120, 45}, pine{18, 52, 30};
  const double sunU = 0.74, sunV = 0.2, sunR = 0.075;
  // Scales u distances to units of the picture's height, so the sun stays round when width and
  // height differ.
  const double aspect = static_cast<double>(width) / height;
  for (int y = 0; y < height; ++y) {
    const double v = (y + 0.5) / height;
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width;
      const double sunDistance = std::hypot((u - sunU) * aspect, v - sunV);
      // Only the gradient follows vv. The glow uses this pixel's own distance from the sun, also
      // when the lake asks for a mirrored height.
      auto skyAt = [&](double vv) {
        Rgb c = Mix(skyTop, skyLow, vv / 0.55);
        return Mix(c, sun, std::exp(-sunDistance * 9.0) * 0.8);
      };
      Rgb c;
      const double far = Ridge(u, 0.38, 0.05, 7.0, 0.03, 13.0, 0.3);
      const double near = Ridge(u, 0.47, 0.07, 4.0, 0.025, 11.0, 1.7);
      if (v < 0.56) {
        c = skyAt(v);
        if (sunDistance < sunR) c = sun;
        if (v > far) c = Mix(farHills, skyLow, (v - far) * 1.5);
        if (v > near) {
          c = Mix(nearHills, Rgb{40, 60, 50}, (v - near) * 4.0);
          // Only ridges above v = 0.45 carry snow, and higher ones carry more: at near = 0.40 it
          // reaches down to 0.40 + 0.05 * 0.9 = 0.445.
          if (v < near + std::max(0.0, 0.45 - near) * 0.9) c = snow;  // snow on the high peaks
        }
      } else if (v < 0.74) {
        c = Mix(meadowFar, meadowNear, (v - 0.56) / 0.18);
        c = Mix(c, Rgb{30, 70, 25}, 0.25 * (0.5 + 0.5 * std::sin(u * 60.0 + v * 40.0)));
      } else {
        // The lake mirrors the sky, darker and broken by ripples.
        const double mirrored = std::max(0.0, 0.74 - (v - 0.74) * 2.5);
        // The mirrored height climbs 2.5 times as fast as v descends: v = 0.74 shows the sky at
        // 0.74, v = 0.9 the sky at 0.34.
        c = Mix(skyAt(mirrored), Rgb{20, 40, 90}, 0.35 + (v - 0.74));
        if (std::sin(v * 420.0 + std::sin(u * 30.0) * 2.0) > 0.85) c = Mix(c, Rgb{255, 255, 255}, 0.5);
      }
      static constexpr double kPines[][3] = {{0.08, 0.72, 0.17}, {0.15, 0.735, 0.22},
                                             {0.22, 0.71, 0.14}, {0.58, 0.73, 0.19},
                                             {0.86, 0.72, 0.16}, {0.93, 0.74, 0.23}};
      // Tested last, so the pines stand in front of hills, meadow and lake.
      for (const auto& p : kPines) {
        if (InPine(u, v, p[0], p[1], p[2], 0.045)) c = pine;
      }
      s.Row(y)[x] = ToPixel(c);
    }
  }
  return s;
}

MemorySurface DrawSunset(int width, int height) {
  MemorySurface s(width, height);
  const Rgb top{48, 24, 84}, middle{236, 110, 60}, horizon{255, 206, 110}, sun{255, 236, 170};
  const Rgb seaFar{120, 60, 70}, seaNear{20, 16, 50}, island{12, 8, 20};
  const double horizonV = 0.62, sunR = 0.12;
  const double aspect = static_cast<double>(width) / height;
  for (int y = 0; y < height; ++y) {
    const double v = (y + 0.5) / height;
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width;
      Rgb c;
      if (v < horizonV) {
        // Two gradients that meet in the middle colour at v = 0.35; 0.27 is the rest of the way to
        // horizonV.
        c = v < 0.35 ? Mix(top, middle, v / 0.35) : Mix(middle, horizon, (v - 0.35) / 0.27);
        // The sun's centre lies on the horizon, and this branch ends there, so only the upper half
        // of the disc appears.
        const double d = std::hypot((u - 0.5) * aspect, (v - horizonV) * 1.0);
        if (d < sunR) c = sun;
        // Thin clouds across the sun.
        if (std::abs(v - 0.5) < 0.01 || std::abs(v - 0.56 - 0.01 * std::sin(u * 9)) < 0.006) {
          c = Mix(c, Rgb{90, 40, 70}, 0.8);
        }
      } else {
        c = Mix(seaFar, seaNear, (v - horizonV) / (1.0 - horizonV));
        // The sun's path on the water: broken stripes that widen nearby.
        const double spread = 0.05 + (v - horizonV) * 0.5;
        // The half-width of the path grows from 0.05 at the horizon to almost 0.24 at the bottom
        // edge.
        if (std::abs(u - 0.5) < spread && std::sin(v * 300.0 + u * 20.0) > 0.2) {
          c = Mix(c, sun, 0.85 - std::abs(u - 0.5) / spread * 0.6);
        }
      }
      // The island: a hump on the left with a palm-like pole.
      const double hump = horizonV - 0.09 * std::max(0.0, 1.0 - std::pow((u - 0.12) / 0.2, 2.0));
      // The hump flattens to horizonV beyond u = 0.32. Without the limit on u, the 0.01 margin
      // below the horizon would draw a dark line across the whole sea.
      if (u < 0.34 && v > hump && v < horizonV + 0.01) c = island;
      if (std::abs(u - 0.16 - (horizonV - v) * 0.25) < 0.012 && v > 0.38 && v < hump + 0.01) c = island;
      // The leaves: thin ellipses fanning out from the top of the pole,
      // the outer ones drooping.
      const double crownU = 0.16 + (horizonV - 0.38) * 0.25, crownV = 0.38;
      for (double angle : {2.7, -2.6, -2.0, -1.1, -0.5, 0.45}) {
        // Negative angles point up because v grows downwards. The centre is shifted along the
        // angle so that the leaf starts near the crown; du and dv then measure along and across
        // the leaf.
        const double cu = crownU + std::cos(angle) * 0.07, cv = crownV + std::sin(angle) * 0.035 + 0.012;
        const double du = (u - cu) * std::cos(angle) + (v - cv) * aspect * std::sin(angle);
        const double dv = -(u - cu) * std::sin(angle) + (v - cv) * aspect * std::cos(angle);
        if (std::pow(du / 0.075, 2.0) + std::pow(dv / 0.012, 2.0) < 1.0) c = island;
      }
      s.Row(y)[x] = ToPixel(c);
    }
  }
  return s;
}

MemorySurface DrawNightTown(int width, int height) {
  MemorySurface s(width, height);
  const Rgb skyTop{6, 10, 40}, skyLow{30, 46, 110}, moon{250, 246, 214}, building{22, 24, 34};
  const Rgb lit{255, 214, 90}, star{255, 255, 255};
  const double aspect = static_cast<double>(width) / height;
  for (int y = 0; y < height; ++y) {
    const double v = (y + 0.5) / height;
    for (int x = 0; x < width; ++x) {
      const double u = (x + 0.5) / width;
      Rgb c = Mix(skyTop, skyLow, v);
      // Halving the pixel coordinates gives four neighbouring pixels the same hash, so a star is a
      // 2 x 2 dot whatever the picture's size.
      if (Hash(x / 2, y / 2) > 0.994 && v < 0.6) c = star;
      // The moon: a disc with a darker disc cut from it.
      const double dMoon = std::hypot((u - 0.25) * aspect, v - 0.25);
      const double dShadow = std::hypot((u - 0.28) * aspect, v - 0.22);
      // The cutting disc sits up and to the right, which leaves a crescent at the lower left. The
      // cut part keeps the sky colour already in c.
      if (dMoon < 0.11 && dShadow > 0.1) c = moon;
      // The skyline: buildings of random heights, each a block of windows.
      const int block = static_cast<int>(u * 16.0);
      // The fixed second argument gives all pixels of a block the same roof, between 0.45 and
      // 0.75.
      const double roof = 0.45 + 0.3 * Hash(block, 7);
      if (v > roof) {
        c = building;
        const int wx = static_cast<int>(u * 160.0), wy = static_cast<int>(v * 60.0);
        // Cells form a grid of 160 x 60. Every third column and every odd row stay wall, as does a
        // strip of 0.03 under the roof.
        const bool window = (wx % 3 != 0) && (wy % 2 == 0) && v > roof + 0.03;
        if (window && Hash(wx, wy) > 0.55) c = lit;
      }
      s.Row(y)[x] = ToPixel(c);
    }
  }
  return s;
}

}  // namespace glyph::tools
