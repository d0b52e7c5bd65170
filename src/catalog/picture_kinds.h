#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace glyph {

// One picture kind: the wildcard its files are listed by (also the caption
// of its switch in the settings dialog), its index (its place among the
// switches and the digit of its settings key) and what it is called.
struct PictureKindEntry {
  std::u16string_view pattern;
  int index;
  std::u16string_view name;
};

// The kinds in scan order.
inline constexpr std::array<PictureKindEntry, 4> kPictureKinds{{
    {u"*.bmp", 0, u"bitmap"},
    {u"*.gif", 1, u"GIF"},
    {u"*.jpg", 2, u"JPEG"},
    {u"*.wmf", 3, u"Windows metafile"},
}};
inline constexpr int kKindCount = static_cast<int>(kPictureKinds.size());

// The switch value of each kind, by index, as the settings file stores it.
// Only exactly 1 switches a kind on; any other value (0, 2, -1) is off but
// is kept as it is, so that it is written back unchanged.
using KindSwitches = std::array<std::int16_t, kKindCount>;
constexpr bool KindOn(std::int16_t value) { return value == 1; }

}  // namespace glyph
