#include "unit/saver/saver_fakes.h"

#include "base/colour.h"

namespace glyph::testing {

void BlockFont::Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
                      Colour background) const {
  const Pixel inkPixel = ColourToPixel(ink);
  const Pixel backgroundPixel = ColourToPixel(background);
  int column = x;
  int row = y;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;
      column = x;
      row += kCellHeight;
      continue;
    }
    const int inkRows = static_cast<int>(c % (kCellHeight + 1));
    for (int dy = 0; dy < kCellHeight; ++dy) {
      for (int dx = 0; dx < kCellWidth; ++dx) {
        const int px = column + dx, py = row + dy;
        if (px < 0 || py < 0 || px >= target.Width() || py >= target.Height()) continue;
        target.Row(py)[px] = (dx == 1 && dy < inkRows) ? inkPixel : backgroundPixel;
      }
    }
    column += kCellWidth;
  }
}

bool FakePictureLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                             int maxWidth, int maxHeight) {
  calls.push_back({path, maxWidth, maxHeight});
  const auto found = pictures.find(path);
  if (found == pictures.end() || found->second.width <= 0 || found->second.height <= 0) {
    return false;
  }
  const Picture& p = found->second;
  const int heldHeight = p.heldHeight > 0 ? p.heldHeight : p.height / p.reduction;
  if (!target.Resize(p.width / p.reduction, heldHeight)) return false;
  target.Clear(p.colour);
  if (natural) *natural = {p.width, p.height};
  return true;
}

std::vector<std::u16string> FakePictureLoader::LoadedPaths() const {
  std::vector<std::u16string> paths;
  for (const Call& call : calls) paths.push_back(call.path);
  return paths;
}

}  // namespace glyph::testing
