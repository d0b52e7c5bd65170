/*
 * Answers loads from a table of solid-colour pictures and logs each request, from which
 * LoadedPaths lists the paths.
 */
#include "support/fake_pictures.h"

namespace glyph::testing {

bool FakePictureLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                             int maxWidth, int maxHeight) {
  // Logged before the lookup, so failed loads are in calls too.
  calls.push_back({path, maxWidth, maxHeight});
  const auto found = pictures.find(path);
  if (found == pictures.end() || found->second.width <= 0 || found->second.height <= 0) {
    return false;
  }
  const Picture& p = found->second;
  const int heldHeight = p.heldHeight > 0 ? p.heldHeight : p.height / p.reduction;
  if (!target.Resize(p.width / p.reduction, heldHeight)) return false;
  target.Clear(p.colour);
  // Reports the unreduced size: 400 x 300 at reduction 4 fills a 100 x 75 surface.
  if (natural) *natural = {p.width, p.height};
  return true;
}

std::vector<std::u16string> FakePictureLoader::LoadedPaths() const {
  std::vector<std::u16string> paths;
  for (const Call& call : calls) paths.push_back(call.path);
  return paths;
}

}  // namespace glyph::testing
