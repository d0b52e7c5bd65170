// The dialog's stored pictures as committed: their sizes and formats.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "scr/dialog/dialog_layout.h"

namespace glyph::dialog {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives no bytes. The format readers below then return nullopt by
// their size checks, so the comparison fails without reading out of bounds.
Bytes ReadStored(const std::string& name) {
  std::ifstream in(GLYPH_SCR_RESOURCES_DIR "/dialog/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Little-endian: the bytes 20 00 (hex) give 32. There is no bounds check here, so callers test the
// size first.
unsigned Word(const Bytes& b, std::size_t at) { return b[at] | b[at + 1] << 8; }
// The high word is shifted as unsigned because a set top bit would overflow a signed int; the cast
// then brings back the sign, so four FF bytes give -1.
std::int32_t Long(const Bytes& b, std::size_t at) {
  return static_cast<std::int32_t>(Word(b, at) | static_cast<std::uint32_t>(Word(b, at + 2)) << 16);
}

struct Format {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  bool operator==(const Format&) const = default;
};

// GoogleTest finds this through the argument's namespace and uses it in failure messages. It must
// stay in the same namespace as Format to be found.
void PrintTo(const Format& f, std::ostream* os) {
  *os << f.width << " x " << f.height << " at " << f.bitsPerPixel << " bits";
}

// A bitmap file: its info header follows the 14-byte file header.
std::optional<Format> BitmapFormat(const Bytes& b) {
  // 54 bytes are the 14-byte file header plus a 40-byte info header, which covers each offset read
  // below.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  // Width, height and bit count lie 4, 8 and 14 bytes into the info header, hence 18, 22 and 28. A
  // bitmap stored top-down has a negative height and would not match the designed size.
  return Format{Long(b, 18), Long(b, 22), static_cast<int>(Word(b, 28))};
}

// The one image of an icon or cursor file: the directory entry's size, the
// image's own bit depth.
struct IconImage {
  Format format;
  int type = 0;                // 1 icon, 2 cursor
  int count = 0;               // images in the file
  unsigned hotX = 0, hotY = 0;  // cursors only
};
std::optional<IconImage> IconFormat(const Bytes& b) {
  // 22 bytes are the 6-byte file header plus one 16-byte directory entry.
  if (b.size() < 22 || Word(b, 0) != 0) return std::nullopt;
  IconImage image;
  image.type = static_cast<int>(Word(b, 2));
  image.count = static_cast<int>(Word(b, 4));
  // These two words are the hot spot only in a cursor; in an icon the same places hold the colour
  // planes and the bit depth.
  image.hotX = Word(b, 10);
  image.hotY = Word(b, 12);
  const auto offset = static_cast<std::size_t>(Long(b, 18));
  if (b.size() < offset + 16) return std::nullopt;
  // A side of 256 does not fit in a byte and is stored as 0. The size is taken from the directory
  // because the image's own header counts the height twice, once for the colours and once for the
  // mask.
  image.format = {b[6] == 0 ? 256 : b[6], b[7] == 0 ? 256 : b[7],
                  static_cast<int>(Word(b, offset + 14))};
  return image;
}

// A JPEG file: the size in its frame header; 24 bits for three components.
std::optional<Format> JpegFormat(const Bytes& b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  // Walks from segment to segment after the two-byte start marker. The bound keeps b[at + 9], the
  // furthest byte read for a frame header, inside the file.
  for (std::size_t at = 2; at + 9 < b.size();) {
    if (b[at] != 0xFF) return std::nullopt;
    const int marker = b[at + 1];
    const std::size_t length = static_cast<std::size_t>(b[at + 2] << 8 | b[at + 3]);
    if (marker >= 0xC0 && marker <= 0xC2) {
      // JPEG numbers are big-endian, and the height comes before the width. Three components of 8
      // bits each give the 24 that the tests expect.
      return Format{b[at + 7] << 8 | b[at + 8], b[at + 5] << 8 | b[at + 6], 8 * b[at + 9]};
    }
    // The length counts its own two bytes but not the marker's two: a segment with length 16 moves
    // on by 18.
    at += 2 + length;
  }
  return std::nullopt;
}

TEST(StoredPictures, BitmapsAreTwentyFourBitsAtTheirDesignedSizes) {
  EXPECT_EQ(BitmapFormat(ReadStored("texture.bmp")),
            (Format{kTextureWidth, kTextureHeight, 24}));
  EXPECT_EQ(BitmapFormat(ReadStored("button_face.bmp")),
            (Format{kButtonFaceWidth, kButtonFaceHeight, 24}));
}

TEST(StoredPictures, JpegsOfThePlateAndTheMarks) {
  const struct {
    const char* name;
    int width;
    int height;
  } cases[] = {
      {"header_plate.jpg", kHeaderPlateWidth, kHeaderPlateHeight},
      {"option_off.jpg", kOptionMarkSide, kOptionMarkSide},
      {"option_on.jpg", kOptionMarkSide, kOptionMarkSide},
      {"check_off.jpg", kCheckMarkSide, kCheckMarkSide},
      {"check_on.jpg", kCheckMarkSide, kCheckMarkSide},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JpegFormat(ReadStored(c.name)), (Format{c.width, c.height, 24})) << c.name;
  }
}

TEST(StoredPictures, TheIconHasOne256ColourImageAndThePointerItsHotSpot) {
  const std::optional<IconImage> icon = IconFormat(ReadStored("dialog.ico"));
  // ASSERT leaves the test here when the file could not be read, since the lines below dereference
  // the optional.
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->type, 1);
  EXPECT_EQ(icon->count, 1);
  EXPECT_EQ(icon->format, (Format{32, 32, 8}));

  const std::optional<IconImage> pointer = IconFormat(ReadStored("pointer.cur"));
  ASSERT_TRUE(pointer);
  EXPECT_EQ(pointer->type, 2);
  EXPECT_EQ(pointer->count, 1);
  EXPECT_EQ(pointer->format, (Format{32, 32, 4}));
  EXPECT_EQ(pointer->hotX, static_cast<unsigned>(kPointerHotSpotX));
  EXPECT_EQ(pointer->hotY, static_cast<unsigned>(kPointerHotSpotY));
}

}  // namespace
}  // namespace glyph::dialog
