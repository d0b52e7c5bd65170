#pragma once
#include "base/memory_surface.h"

namespace glyph::tools {

// The pictures the generator draws. Each is drawn from shapes and
// gradients only, the same on every run.

// Mountains under a sky with the sun, a meadow with pines and a lake.
MemorySurface DrawLandscape(int width, int height);
// The sun setting over the sea behind an island; meant for a portrait.
MemorySurface DrawSunset(int width, int height);
// A town under a starry sky and the moon, in few colours.
MemorySurface DrawNightTown(int width, int height);

}  // namespace glyph::tools
