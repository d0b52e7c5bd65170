/*
 * Makes and reads the picture files that tests hand to decoders, and measures how far decoded
 * pixels are off. MakeGif appends header, colour tables and frames to one byte vector, so the
 * order of its steps is the order of the file. ReadNetpbm turns a converted picture into a surface
 * whose pixels ChannelDistance can compare with those of another.
 */
#include "test_pictures.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace glyph::linux_host::testing {

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives no bytes, the same as an empty one.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

bool Convert(const std::string& arguments) {
  return std::system(("convert " + arguments + " 2>/dev/null").c_str()) == 0;
}

MemorySurface ReadNetpbm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Exactly one whitespace byte parts the header from the samples; skipping more could swallow a
  // first sample that has the value of a space or newline.
  in.get();
  const int channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
  MemorySurface s;
  // With 255 as the largest value a sample is one byte and needs no scaling; for other values or
  // formats the surface goes back unsized.
  if (!channels || maxValue != 255 || !s.Resize(width, height)) return s;
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * channels);
  for (int y = 0; y < height; ++y) {
    in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()));
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row.data() + x * channels;
      // A grey picture has one sample per pixel, which serves all three channels: 0x80 becomes
      // 0x808080.
      const Pixel r = p[0], g = p[channels == 3 ? 1 : 0], b = p[channels == 3 ? 2 : 0];
      s.Row(y)[x] = r << 16 | g << 8 | b;
    }
  }
  // A short read leaves the stream failed, so one check after the loop is enough to drop a picture
  // whose rows are incomplete.
  if (!in) s.Resize(0, 0);
  return s;
}

int ChannelDistance(Pixel a, Pixel b) {
  int d = 0;
  // Shifts 0, 8 and 16 cover the three colour bytes and leave the top byte out. For 0x102030 and
  // 0x112530 the differences are 0, 5 and 1, so the result is 5.
  for (int shift = 0; shift < 24; shift += 8) {
    d = std::max(d, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  }
  return d;
}

namespace {

// GIF stores numbers low byte first: 300 is written as 0x2C, 0x01.
void Put16(Bytes& b, int v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

// A colour table padded to 256 entries, and its size field (7: 256).
void PutColours(Bytes& b, std::vector<GifColour> colours) {
  colours.resize(256, GifColour{0, 0, 0});
  for (const GifColour& c : colours) b.insert(b.end(), {c.r, c.g, c.b});
}

// Image data with 8-bit indices: minimum code size 8, so codes are 9 bits
// wide; a clear code before every 254 indices keeps them at 9 bits.
void PutImageData(Bytes& b, const std::vector<std::uint8_t>& indices) {
  constexpr int kClear = 256, kEnd = 257;
  std::vector<int> codes;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // A decoder adds a table entry for each index after the first, so 254 indices take entries 258
    // to 510 and the next code still fits in 9 bits.
    if (i % 254 == 0) codes.push_back(kClear);
    codes.push_back(indices[i]);
  }
  codes.push_back(kEnd);
  Bytes packed;
  std::uint32_t buffer = 0;
  int bits = 0;
  for (int code : codes) {
    // Codes fill each byte from its lowest bit. Clear code 256 gives byte 0x00 and leaves one bit
    // set; index 5 then goes in above that bit and gives byte 0x0B, with two bits left over.
    buffer |= static_cast<std::uint32_t>(code) << bits;
    bits += 9;
    while (bits >= 8) {
      packed.push_back(static_cast<std::uint8_t>(buffer & 0xFF));
      buffer >>= 8;
      bits -= 8;
    }
  }
  if (bits) packed.push_back(static_cast<std::uint8_t>(buffer));
  b.push_back(8);
  // The data is cut into blocks of at most 255 bytes, each after its length, and a zero length
  // ends them: 300 bytes become 255, 45 and the final 0.
  for (std::size_t at = 0; at < packed.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
    b.push_back(static_cast<std::uint8_t>(n));
    b.insert(b.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
             packed.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  b.push_back(0);
}

// Puts the rows in the order of GIF's four interlace passes; a frame of five rows is sent as 0, 4,
// 2, 1, 3. The indices must hold width x height values, since rows are copied without a check.
std::vector<std::uint8_t> InterlacedOrder(const GifFrame& f) {
  std::vector<std::uint8_t> out;
  constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    for (int y = kStart[pass]; y < f.height; y += kStep[pass]) {
      out.insert(out.end(), f.indices.begin() + y * f.width, f.indices.begin() + (y + 1) * f.width);
    }
  }
  return out;
}

}  // namespace

Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<GifColour>& globalColours,
              const std::vector<GifFrame>& frames) {
  Bytes b = ToBytes("GIF89a");
  Put16(b, screenWidth);
  Put16(b, screenHeight);
  // The two values differ in the top bit, which announces a global table, so this test must agree
  // with the one that writes the table.
  b.push_back(globalColours.empty() ? 0x77 : 0xF7);  // 8 bits of colour, table of 256
  b.push_back(0);  // background index
  b.push_back(0);  // aspect
  if (!globalColours.empty()) PutColours(b, globalColours);
  for (const GifFrame& f : frames) {
    if (f.transparent >= 0) {
      // The extension applies to the image after it, so it must come before the image descriptor.
      b.insert(b.end(), {0x21, 0xF9, 4, 0x01, 0, 0, static_cast<std::uint8_t>(f.transparent), 0});
    }
    b.push_back(0x2C);
    Put16(b, f.left);
    Put16(b, f.top);
    Put16(b, f.width);
    Put16(b, f.height);
    // 0x87 announces a local table of 256 entries and 0x40 interlaced rows; both must match what
    // is written next.
    b.push_back(static_cast<std::uint8_t>((f.localColours.empty() ? 0 : 0x87) |
                                          (f.interlaced ? 0x40 : 0)));
    if (!f.localColours.empty()) PutColours(b, f.localColours);
    PutImageData(b, f.interlaced ? InterlacedOrder(f) : f.indices);
  }
  b.push_back(0x3B);
  return b;
}

Bytes WithExifOrientation(const Bytes& jpeg, int orientation) {
  const auto o = static_cast<std::uint8_t>(orientation);
  // The length counts its own two bytes but not the marker: 2 + 6 + 8 + 2 + 12 + 4 = 34.
  const Bytes segment = {
      0xFF, 0xE1, 0, 34,                       // APP1, length 34
      'E', 'x', 'i', 'f', 0, 0,                // EXIF identifier
      'I', 'I', 42, 0, 8, 0, 0, 0,             // TIFF header, first IFD at 8
      1, 0,                                    // one entry
      0x12, 0x01, 3, 0, 1, 0, 0, 0, o, 0, 0, 0,  // orientation, SHORT, 1 value
      0, 0, 0, 0,                              // no next IFD
  };
  // The first two bytes are the start marker, so the input must hold at least those.
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.insert(out.end(), segment.begin(), segment.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "glyph-linux-XXXXXX").string();
  // mkdtemp fills in the X's in place, so the pattern itself becomes the path. When it fails the
  // path stays empty, and the destructor then removes nothing.
  if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The overload with an error code does not throw for a file that cannot be removed, which
  // matters in a destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace glyph::linux_host::testing
