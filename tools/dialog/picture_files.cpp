/*
 * Encodes raster images as bitmap, PPM, icon and cursor files. Each writer builds the file as a
 * byte string in memory and hands it to one save function. Icons and cursors share a single path
 * and differ in type, bit depth and two directory fields. The bitmap formats store rows bottom-up
 * and colours as blue, green, red, while PPM keeps the image's own order.
 */
#include "picture_files.h"

#include <cstdint>
#include <fstream>

namespace glyph::tools {

namespace {

// Appends numbers low byte first whatever the host's byte order: U16(0x1234) adds 34 then 12 in
// hex.
class Bytes {
 public:
  void U8(int v) { data.push_back(static_cast<char>(v & 0xFF)); }
  void U16(int v) {
    U8(v);
    U8(v >> 8);
  }
  void U32(std::uint32_t v) {
    U16(static_cast<int>(v & 0xFFFF));
    U16(static_cast<int>(v >> 16));
  }
  std::string data;
};

// A failed open leaves the stream in its failed state, the write then does nothing, and the result
// is false.
bool Save(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The 40-byte header shared by bitmaps and icon images. A positive height announces bottom-up
// rows, which is why the callers loop from the last row.
void InfoHeader(Bytes& b, int width, int height, int bits, std::uint32_t imageBytes, int colours) {
  b.U32(40);
  b.U32(static_cast<std::uint32_t>(width));
  b.U32(static_cast<std::uint32_t>(height));
  b.U16(1);
  b.U16(bits);
  b.U32(0);  // BI_RGB
  b.U32(imageBytes);
  b.U32(0);
  b.U32(0);
  b.U32(static_cast<std::uint32_t>(colours));
  b.U32(0);
}

// Rounds the bits up to whole 32-bit units: 103 pixels of 24 bits are 2472 bits, which gives 78
// units or 312 bytes, 3 of them padding.
int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// The colour bits and the AND mask of an icon or cursor image (header,
// palette, bits, mask), as an icon directory entry points to it.
std::string IconImage(const RasterImage& image, const std::vector<Rgb>& palette, int bits) {
  const int colourRow = RowBytes(image.width, bits);
  const int maskRow = RowBytes(image.width, 1);
  const std::uint32_t size = static_cast<std::uint32_t>((colourRow + maskRow) * image.height);
  Bytes b;
  // The height is doubled because the format counts the colour rows and the mask rows together.
  InfoHeader(b, image.width, image.height * 2, bits, size, static_cast<int>(palette.size()));
  for (const Rgb& c : palette) {
    b.U8(c.b);
    b.U8(c.g);
    b.U8(c.r);
    b.U8(0);
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::string row(colourRow, '\0');
    for (int x = 0; x < image.width; ++x) {
      // Transparent pixels take entry 0, which should be black: where the mask keeps the screen,
      // the colour is XORed onto it, and black changes nothing.
      const int index = image.IsOpaque(x, y) ? NearestIndex(palette, image.At(x, y)) : 0;
      if (bits == 8) {
        row[x] = static_cast<char>(index);
      } else {
        // Two pixels share a byte, the left one in the high half: x = 5 goes to the low half of
        // byte 2. Any depth other than 8 is packed this way, so indices must stay below 16.
        const int shift = (x % 2 == 0) ? 4 : 0;
        row[x / 2] = static_cast<char>(row[x / 2] | (index << shift));
      }
    }
    b.data += row;
  }
  for (int y = image.height - 1; y >= 0; --y) {
    std::string row(maskRow, '\0');
    for (int x = 0; x < image.width; ++x) {
      // A set bit means transparent, with the leftmost pixel in the top bit: x = 10 sets 0x20 in
      // byte 1.
      if (!image.IsOpaque(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    b.data += row;
  }
  return b.data;
}

bool WriteIconFile(const std::string& path, int type, const RasterImage& image,
                   const std::vector<Rgb>& palette, int bits, int field1, int field2) {
  const std::string body = IconImage(image, palette, bits);
  Bytes b;
  b.U16(0);
  b.U16(type);  // 1 icon, 2 cursor
  b.U16(1);
  // The size fields are single bytes, in which the format reads 0 as 256.
  b.U8(image.width);
  b.U8(image.height);
  b.U8(palette.size() >= 256 ? 0 : static_cast<int>(palette.size()));
  b.U8(0);
  b.U16(field1);  // planes (icon) or hot spot x (cursor)
  b.U16(field2);  // bit count (icon) or hot spot y (cursor)
  b.U32(static_cast<std::uint32_t>(body.size()));
  // The image starts right after the 6-byte header and its one 16-byte entry.
  b.U32(6 + 16);
  return Save(path, b.data + body);
}

}  // namespace

// Compares squared distances, and the strict test lets the first of equal entries win. An empty
// palette returns 0, which is then no valid index.
int NearestIndex(const std::vector<Rgb>& palette, Rgb colour) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = palette[i].r - colour.r, dg = palette[i].g - colour.g, db = palette[i].b - colour.b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

// For 103 x 37 pixels the rows take 312 * 37 = 11544 bytes and the file 11598.
bool WriteBmp24(const std::string& path, const RasterImage& image) {
  const int rowBytes = RowBytes(image.width, 24);
  const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * image.height);
  Bytes b;
  b.U8('B');
  b.U8('M');
  b.U32(14 + 40 + imageBytes);
  b.U32(0);
  b.U32(14 + 40);
  InfoHeader(b, image.width, image.height, 24, imageBytes, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    std::string row(rowBytes, '\0');
    for (int x = 0; x < image.width; ++x) {
      const Rgb& c = image.At(x, y);
      row[x * 3] = static_cast<char>(c.b);
      row[x * 3 + 1] = static_cast<char>(c.g);
      row[x * 3 + 2] = static_cast<char>(c.r);
    }
    b.data += row;
  }
  return Save(path, b.data);
}

// Pixels are already stored top-down, as PPM wants them, and its rows have no padding.
bool WritePpm(const std::string& path, const RasterImage& image) {
  std::string bytes = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
  for (const Rgb& c : image.pixels) {
    bytes += static_cast<char>(c.r);
    bytes += static_cast<char>(c.g);
    bytes += static_cast<char>(c.b);
  }
  return Save(path, bytes);
}

bool WriteIcon256(const std::string& path, const RasterImage& image, const std::vector<Rgb>& palette) {
  return WriteIconFile(path, 1, image, palette, 8, 1, 8);
}

bool WriteCursor16(const std::string& path, const RasterImage& image, const std::vector<Rgb>& palette,
                   int hotSpotX, int hotSpotY) {
  return WriteIconFile(path, 2, image, palette, 4, hotSpotX, hotSpotY);
}

}  // namespace glyph::tools
