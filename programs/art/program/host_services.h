#pragma once
#include <memory>

#include "art/command/art_services.h"

namespace glyph::art {

// The services of the system the program runs on.
std::unique_ptr<ArtServices> MakeHostServices();

}  // namespace glyph::art
