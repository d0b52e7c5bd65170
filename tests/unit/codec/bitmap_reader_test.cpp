/*
 * Checks the bitmap decoder against stored samples, rearranged copies of them and files built byte
 * by byte. Sample loads a bitmap and Reference the pixels ImageMagick gave for it; TopDown,
 * ShorterHeader, MasksAfterInfoHeader, Uncompressed16 and Rle4 rewrite a sample so that its pixels
 * must still decode the same. Crafted builds small files for run-length codes, refused headers,
 * reduction to a covering size and data cut short. The helpers patch fixed header offsets, so they
 * need files whose info header has at least 40 bytes.
 */
#include "codec/bitmap_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "base/raster.h"

namespace glyph {

// GoogleTest finds this by the enum's namespace, so it has to stand outside the unnamed one. The
// names are indexed by the enum's values and must keep their order.
static void PrintTo(BitmapStatus status, std::ostream* out) {
  static const char* const kNames[] = {"kOk", "kUnsupported", "kCorrupt", "kTooLarge",
                                       "kNoMemory"};
  *out << kNames[static_cast<int>(status)];
}

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result, which the sample test checks for.
Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes Sample(const std::string& name) {
  return ReadFile(std::string(GLYPH_BITMAP_SAMPLES_DIR) + "/" + name + ".bmp");
}

// ImageMagick's decode of a sample: a binary PPM as a surface.
MemorySurface Reference(const std::string& name) {
  const Bytes b = ReadFile(std::string(GLYPH_BITMAP_SAMPLES_DIR) + "/" + name + ".ppm");
  MemorySurface image;
  int w = 0, h = 0, max = 0, consumed = 0;
  const std::string head(b.begin(), b.begin() + std::min<std::size_t>(b.size(), 40));
  // %n stores how far the scan got and does not count as a field, hence 3. On a failure the
  // surface is returned without pixels, and comparing sizes then shows the mismatch.
  if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &w, &h, &max, &consumed) != 3 || max != 255) {
    return image;
  }
  // Exactly one whitespace byte separates the maximum value from the pixels.
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  // Checks that all pixel bytes are present before the loop indexes them.
  if (b.size() < start + std::size_t{3} * w * h || !image.Resize(w, h)) return image;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &b[start + (std::size_t{1} * y * w + x) * 3];
      image.Row(y)[x] = Pixel{p[0]} << 16 | p[1] << 8 | p[2];
    }
  }
  return image;
}

// The first pixel that differs, as text, or empty when the surfaces agree.
std::string FirstDifference(const Surface& got, const Surface& expected) {
  if (got.Width() != expected.Width() || got.Height() != expected.Height()) {
    return "size " + std::to_string(got.Width()) + "x" + std::to_string(got.Height());
  }
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) {
      if (got.Row(y)[x] != expected.Row(y)[x]) {
        char text[80];
        std::snprintf(text, sizeof text, "(%d,%d): %06X, expected %06X", x, y, got.Row(y)[x],
                      expected.Row(y)[x]);
        return text;
      }
    }
  }
  return {};
}

std::uint32_t Le32(const Bytes& b, std::size_t at) {
  // The top byte is made unsigned before the shift, because 0x80 or more shifted by 24 does not
  // fit a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t{b[at + 3]} << 24;
}
// The Set helpers overwrite bytes that must already exist; the Put helpers append.
void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8 & 0xFF;
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8 & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// Cover sizes of 0 ask for the natural size, and no colour is given for rows the file lacks.
BitmapStatus Decode(const Bytes& file, MemorySurface& out, int coverW = 0, int coverH = 0) {
  PictureSize natural;
  return DecodeBitmap(file, coverW, coverH, out, &natural);
}

const char* const kSamples[] = {
    "core_1", "core_4", "core_8", "core_24",
    "info_1", "info_4", "info_8", "info_24", "info_32", "rle_8",
    "v5_4", "v5_8", "v5_24", "v5_32_bitfields",
    "v5_rgb565", "v5_rgb555", "v5_argb4444", "v5_argb1555",
};

// ImageMagick widens a 4-bit field by a shift (0xF becomes 0xF0); the
// reader repeats the bits as the system's bitmap code does, so that full
// scale stays white (0xF becomes 0xFF).
MemorySurface ReferenceAsTheSystemWidens(const std::string& name) {
  MemorySurface image = Reference(name);
  if (name != "v5_argb4444") return image;
  for (int y = 0; y < image.Height(); ++y) {
    // Copies the high half of each channel into its low half, which the shift left at 0: 0xA0
    // becomes 0xAA.
    for (Pixel* p = image.Row(y); p < image.Row(y) + image.Width(); ++p) *p |= *p >> 4 & 0x0F0F0F;
  }
  return image;
}

TEST(BitmapReader, EveryKindImageMagickWritesDecodesToItsPixelsExactly) {
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    const Bytes file = Sample(name);
    const MemorySurface expected = ReferenceAsTheSystemWidens(name);
    ASSERT_FALSE(file.empty());
    // A reference that failed to load stops the test here. The odd width also makes the
    // uncompressed rows end in padding: at 24 bits, 37 pixels take 111 bytes, stored as 112.
    ASSERT_EQ(expected.Width(), 37);
    MemorySurface out;
    PictureSize natural;
    ASSERT_EQ(DecodeBitmap(file, 0, 0, out, &natural), BitmapStatus::kOk);
    EXPECT_EQ(natural.width, 37);
    EXPECT_EQ(natural.height, 23);
    EXPECT_EQ(FirstDifference(out, expected), "");
  }
}

// The file's rows in the other order, with a negative height.
Bytes TopDown(Bytes b) {
  // Header fields by file offset: 10 is the start of the pixels, 18 the width, 22 the height and
  // 28 the bits per pixel.
  const std::size_t offset = Le32(b, 10);
  const int width = static_cast<int>(Le32(b, 18)), height = static_cast<int>(Le32(b, 22));
  const int bits = b[28];
  // Rows fill whole groups of 4 bytes: 37 pixels of 24 bits are 888 bits, and (888 + 31) / 32 x 4
  // = 112 bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes flipped = b;
  for (int y = 0; y < height; ++y) {
    std::copy_n(b.begin() + offset + y * stride, stride,
                flipped.begin() + offset + (height - 1 - y) * stride);
  }
  Set32(flipped, 22, static_cast<std::uint32_t>(-height));
  return flipped;
}

// The file with its version 5 info header cut to newSize bytes (108 for
// version 4, 56 and 52 for versions 3 and 2), everything after moved up.
Bytes ShorterHeader(const Bytes& b, std::uint32_t newSize) {
  const std::uint32_t oldSize = Le32(b, 14);
  Bytes out(b.begin(), b.begin() + 14 + newSize);
  out.insert(out.end(), b.begin() + 14 + oldSize, b.end());
  Set32(out, 14, newSize);
  // The pixels moved up by the bytes cut from the header, so the stored offset must shrink by as
  // much.
  Set32(out, 10, Le32(b, 10) - (oldSize - newSize));
  Set32(out, 2, static_cast<std::uint32_t>(out.size()));
  return out;
}

// A bit-field file with a plain 40-byte info header, the three masks after it.
Bytes MasksAfterInfoHeader(const Bytes& b) {
  Bytes out = ShorterHeader(b, 40);
  // The masks lie 40 bytes into the longer header, at file offset 54. Taken from the original,
  // they go back in at the same place, now behind the short header, and push the pixels down by 12
  // bytes.
  const Bytes masks(b.begin() + 54, b.begin() + 66);
  out.insert(out.begin() + 54, masks.begin(), masks.end());
  Set32(out, 10, Le32(out, 10) + 12);
  return out;
}

// A 5-5-5 bit-field file as the uncompressed 16-bit kind, whose masks are
// implied (and whose header's masks must be ignored).
Bytes Uncompressed16(Bytes b) {
  // Offset 30 holds the compression kind; 0 means uncompressed.
  Set32(b, 30, 0);
  Set32(b, 54, 0x1F);  // wrong masks, to show they are not read
  Set32(b, 58, 0x3E0);
  Set32(b, 62, 0x7C00);
  return b;
}

// RLE4 coding of a 4-bit uncompressed file: runs of equal pixel pairs,
// literal stretches elsewhere, an end of line per row, an end of picture.
Bytes Rle4(const Bytes& b) {
  const std::size_t offset = Le32(b, 10);
  const int width = static_cast<int>(Le32(b, 18)), height = static_cast<int>(Le32(b, 22));
  const std::size_t stride = (static_cast<std::size_t>(width) * 4 + 31) / 32 * 4;
  Bytes out(b.begin(), b.begin() + offset);
  for (int y = 0; y < height; ++y) {
    std::vector<int> px;
    for (int x = 0; x < width; ++x) {
      const std::uint8_t byte = b[offset + y * stride + x / 2];
      // Two pixels share a byte, the left one in the high half.
      px.push_back(x % 2 ? byte & 15 : byte >> 4);
    }
    int x = 0;
    while (x < width) {
      int run = 1;
      while (x + run < width && run < 255 && px[x + run] == px[x]) ++run;
      // Literal stretches need at least three pixels, since 0 followed by 0, 1 or 2 means end of
      // line, end of picture and delta. One or two pixels left over are therefore written as runs.
      if (run >= 3 || width - x < 3) {
        out.push_back(static_cast<std::uint8_t>(run));
        out.push_back(static_cast<std::uint8_t>(px[x] << 4 | px[x]));
        x += run;
      } else {
        const int n = std::min(width - x, 9);  // odd count: padding on both levels
        out.push_back(0);
        out.push_back(static_cast<std::uint8_t>(n));
        std::size_t bytes = 0;
        for (int i = 0; i < n; i += 2, ++bytes) {
          out.push_back(static_cast<std::uint8_t>(px[x + i] << 4 | (i + 1 < n ? px[x + i + 1] : 0)));
        }
        // Literal data is padded to an even number of bytes: 9 pixels take 5 bytes and one more.
        if (bytes % 2) out.push_back(0);
        x += n;
      }
    }
    out.insert(out.end(), {0, 0});
  }
  out.insert(out.end(), {0, 1});
  // Compression kind 2 is RLE4; the data size at 34 and the file size at 2 are brought up to date
  // with it.
  Set32(out, 30, 2);
  Set32(out, 34, static_cast<std::uint32_t>(out.size() - offset));
  Set32(out, 2, static_cast<std::uint32_t>(out.size()));
  return out;
}

TEST(BitmapReader, OtherLayoutsOfTheSamePixelsDecodeTheSame) {
  const struct {
    const char* what;
    const char* sample;
    Bytes file;
  } cases[] = {
      {"top-down 24", "info_24", TopDown(Sample("info_24"))},
      {"top-down 8", "info_8", TopDown(Sample("info_8"))},
      {"top-down 1", "info_1", TopDown(Sample("info_1"))},
      {"top-down 565", "v5_rgb565", TopDown(Sample("v5_rgb565"))},
      {"top-down 32", "v5_32_bitfields", TopDown(Sample("v5_32_bitfields"))},
      {"version 4 header", "v5_24", ShorterHeader(Sample("v5_24"), 108)},
      {"version 4 bit fields", "v5_32_bitfields", ShorterHeader(Sample("v5_32_bitfields"), 108)},
      {"version 3 header", "v5_rgb565", ShorterHeader(Sample("v5_rgb565"), 56)},
      {"version 2 header", "v5_rgb565", ShorterHeader(Sample("v5_rgb565"), 52)},
      {"masks after the info header", "v5_rgb565", MasksAfterInfoHeader(Sample("v5_rgb565"))},
      {"uncompressed 16 bits", "v5_rgb555", Uncompressed16(Sample("v5_rgb555"))},
      {"RLE4", "info_4", Rle4(Sample("info_4"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySurface out;
    ASSERT_EQ(Decode(c.file, out), BitmapStatus::kOk);
    EXPECT_EQ(FirstDifference(out, Reference(c.sample)), "");
  }
}

// A crafted bitmap: info header, palette, then data as given.
struct Crafted {
  int width = 4, height = 3;
  int bits = 8;
  std::uint32_t compression = 0;
  std::uint32_t headerSize = 40;
  std::uint32_t colours = 0;
  std::vector<std::uint32_t> palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  Bytes data;
  std::int64_t offsetChange = 0;

  Bytes Build() const {
    Bytes b = {'B', 'M'};
    const std::uint32_t offset =
        static_cast<std::uint32_t>(14 + headerSize + 4 * palette.size() + offsetChange);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, headerSize);
    Put32(b, static_cast<std::uint32_t>(width));
    Put32(b, static_cast<std::uint32_t>(height));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bits));
    Put32(b, compression);
    Put32(b, static_cast<std::uint32_t>(data.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, colours);
    Put32(b, 0);
    // The fields above fill 54 bytes, a 40-byte info header. Longer headers are filled up with
    // zeros to the size they claim.
    b.resize(14 + headerSize, 0);
    // 0x00RRGGBB written low byte first gives blue, green, red and zero, the order of a bitmap
    // palette.
    for (std::uint32_t c : palette) Put32(b, c);
    b.insert(b.end(), data.begin(), data.end());
    Set32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
  }
};

// In the order of Crafted's palette, so the indices 0 to 3 in the data below show as K, R, G and
// B.
constexpr Pixel K = 0x000000, R = 0xFF0000, G = 0x00FF00, B = 0x0000FF;

// Rows of a decoded surface, top first.
std::vector<std::vector<Pixel>> RowsOf(const Surface& s) {
  std::vector<std::vector<Pixel>> rows;
  for (int y = 0; y < s.Height(); ++y) rows.emplace_back(s.Row(y), s.Row(y) + s.Width());
  return rows;
}
using Rows = std::vector<std::vector<Pixel>>;

// Rows not reached stay black. In the delta case one red pixel leaves the position at column 1;
// the delta adds 2 columns and 1 row, so the blue pixel lands in column 3 of the middle row.
TEST(BitmapReader, RunLengthCodesPlacePixelsWhereTheySay) {
  const struct {
    const char* what;
    int bits;
    Bytes data;
    Rows expected;  // top row first; the data's first row is the bottom one
  } cases[] = {
      {"RLE8 runs and rows", 8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 1, 3, 0, 1},
       {{B, K, K, K}, {G, G, B, B}, {R, R, R, R}}},
      {"RLE8 run longer than the row is cut", 8, {9, 2, 0, 1}, {{K, K, K, K}, {K, K, K, K}, {G, G, G, G}}},
      {"RLE8 odd literal run is padded", 8, {0, 3, 1, 2, 3, 0, 1, 1, 0, 1},
       {{K, K, K, K}, {K, K, K, K}, {R, G, B, R}}},
      {"RLE8 literal run without its padding at the end is dropped", 8, {2, 1, 0, 3, 1, 2, 3},
       {{K, K, K, K}, {K, K, K, K}, {R, R, K, K}}},
      {"RLE8 delta moves right and up", 8, {1, 1, 0, 2, 2, 1, 1, 3, 0, 1},
       {{K, K, K, K}, {K, K, K, B}, {R, K, K, K}}},
      {"RLE8 end of picture leaves the rest black", 8, {2, 3, 0, 1, 4, 1},
       {{K, K, K, K}, {K, K, K, K}, {B, B, K, K}}},
      {"RLE8 cut-off data keeps what came", 8, {2, 1, 0, 0, 1},
       {{K, K, K, K}, {K, K, K, K}, {R, R, K, K}}},
      {"RLE8 index past the palette is black", 8, {2, 200, 2, 1, 0, 1},
       {{K, K, K, K}, {K, K, K, K}, {K, K, R, R}}},
      {"RLE4 runs alternate two indices", 4, {4, 0x12, 0, 0, 3, 0x33, 0, 1},
       {{K, K, K, K}, {B, B, B, K}, {R, G, R, G}}},
      {"RLE4 literal of three nibbles", 4, {0, 3, 0x12, 0x30, 1, 0x11, 0, 1},
       {{K, K, K, K}, {K, K, K, K}, {R, G, B, R}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Crafted crafted;
    crafted.bits = c.bits;
    // Compression 1 is RLE8 and 2 is RLE4.
    crafted.compression = c.bits == 8 ? 1 : 2;
    crafted.data = c.data;
    MemorySurface out;
    ASSERT_EQ(Decode(crafted.Build(), out), BitmapStatus::kOk);
    EXPECT_EQ(RowsOf(out), c.expected);
  }
}

// Deltas and runs that carry a row on far past its end, more than an int
// counts, never wrap the position back into the row.
TEST(BitmapReader, ARowThatNeverEndsStaysInsideTheRow) {
  Crafted crafted;
  crafted.bits = 8;
  crafted.compression = 1;
  // Enough steps of 255 to pass 2^31: 8421505 of them reach column 2147483775, which a 32-bit int
  // would turn into a negative number. The data takes about 34 MB.
  const std::size_t deltas = (std::size_t{1} << 31) / 255 + 1;
  crafted.data.reserve(deltas * 4 + 4);
  for (std::size_t i = 0; i < deltas; ++i) {
    crafted.data.insert(crafted.data.end(), {0, 2, 255, 0});  // 255 to the right
  }
  // These two pixels would show in the picture if the column had wrapped to a place inside the
  // row.
  crafted.data.insert(crafted.data.end(), {2, 1, 0, 1});  // two pixels, then the end
  MemorySurface out;
  ASSERT_EQ(Decode(crafted.Build(), out), BitmapStatus::kOk);
  EXPECT_EQ(RowsOf(out), (Rows{{K, K, K, K}, {K, K, K, K}, {K, K, K, K}}));
}

TEST(BitmapReader, PaletteIsAsLongAsTheHeaderSays) {
  // Two colours in use of four stored: index 2 is past the palette.
  Crafted crafted;
  crafted.colours = 2;
  crafted.palette = {0x000000, 0xFF0000};
  crafted.width = 3;
  crafted.height = 1;
  // Three indices and one byte of padding. The 2 lies past the two colours and must show black,
  // not the bytes that follow the palette.
  crafted.data = {1, 2, 0, 0};
  MemorySurface out;
  ASSERT_EQ(Decode(crafted.Build(), out), BitmapStatus::kOk);
  EXPECT_EQ(RowsOf(out), (Rows{{R, K, K}}));
}

TEST(BitmapReader, HeadersThatDoNotFitTheFileAreRefused) {
  // Starts from a file that fits, 4 x 3 with exactly 12 bytes of pixels, and applies one change,
  // so the expected status can be put down to that change.
  const auto with = [](auto change) {
    Crafted c;
    c.data = Bytes(12, 1);
    change(c);
    return c.Build();
  };
  const struct {
    const char* what;
    Bytes file;
    BitmapStatus status;
  } cases[] = {
      {"rows past the end", with([](Crafted& c) { c.data.resize(11); }), BitmapStatus::kCorrupt},
      {"data offset past the end", with([](Crafted& c) { c.offsetChange = 100; }),
       BitmapStatus::kCorrupt},
      {"data offset inside the header", with([](Crafted& c) { c.offsetChange = -30; }),
       BitmapStatus::kCorrupt},
      {"zero width", with([](Crafted& c) { c.width = 0; }), BitmapStatus::kCorrupt},
      {"negative width", with([](Crafted& c) { c.width = -4; }), BitmapStatus::kCorrupt},
      {"most negative height", with([](Crafted& c) { c.height = INT32_MIN; }),
       BitmapStatus::kTooLarge},
      {"too many pixels", with([](Crafted& c) {
         c.width = 1 << 15;
         c.height = 1 << 15;
         // Run lengths set no fixed size for the data, so the status has to come from the pixel
         // count, 2^30, and not from missing rows.
         c.compression = 1;
       }),
       BitmapStatus::kTooLarge},
      {"bit count 7", with([](Crafted& c) { c.bits = 7; }), BitmapStatus::kCorrupt},
      {"RLE8 with 4 bits", with([](Crafted& c) { c.bits = 4, c.compression = 1; }),
       BitmapStatus::kCorrupt},
      {"bit fields with 24 bits", with([](Crafted& c) { c.bits = 24, c.compression = 3; }),
       BitmapStatus::kCorrupt},
      {"top-down RLE", with([](Crafted& c) { c.height = -3, c.compression = 1; }),
       BitmapStatus::kCorrupt},
      {"embedded JPEG", with([](Crafted& c) { c.bits = 0, c.compression = 4; }),
       BitmapStatus::kUnsupported},
      {"OS/2 2.x header", with([](Crafted& c) { c.headerSize = 64; }),
       BitmapStatus::kUnsupported},
      {"header of 44 bytes", with([](Crafted& c) { c.headerSize = 44; }), BitmapStatus::kCorrupt},
      {"header longer than the file", with([](Crafted& c) {
         c.headerSize = 124;
         c.palette.clear();
         c.data.clear();
       }),
       BitmapStatus::kCorrupt},
  };
  for (const auto& c : cases) {
    MemorySurface out;
    EXPECT_EQ(Decode(c.file, out), c.status) << c.what;
  }
  // Four bytes are too few for even the file header. The temporary surface lives until the whole
  // statement ends, so the reference passed to Decode stays valid.
  EXPECT_EQ(Decode(Bytes{'B', 'M', 0, 0}, *std::make_unique<MemorySurface>()),
            BitmapStatus::kCorrupt);
}

TEST(BitmapReader, LargeBitmapIsReducedToTheCoveringSize) {
  // 40 x 20 (bottom-up RLE and uncompressed): left half red, right blue.
  Crafted plain;
  plain.width = 40;
  plain.height = 20;
  for (int y = 0; y < 20; ++y) {
    // 40 bytes a row is a multiple of 4, so the rows need no padding.
    for (int x = 0; x < 40; ++x) plain.data.push_back(x < 20 ? 1 : 3);
  }
  Crafted coded = plain;
  coded.compression = 1;
  coded.data.clear();
  for (int y = 0; y < 20; ++y) coded.data.insert(coded.data.end(), {20, 1, 20, 3, 0, 0});
  coded.data.insert(coded.data.end(), {0, 1});
  for (const Crafted& c : {plain, coded}) {
    MemorySurface out;
    PictureSize natural;
    // Covering 10 x 4 takes the larger of the scales 10/40 and 4/20, which makes the result 10 x
    // 5. The colours meet at column 20, exactly between output columns 4 and 5, so no output pixel
    // mixes them.
    ASSERT_EQ(DecodeBitmap(c.Build(), 10, 4, out, &natural), BitmapStatus::kOk);
    EXPECT_EQ(natural.width, 40);
    EXPECT_EQ(natural.height, 20);
    ASSERT_EQ(out.Width(), 10);
    ASSERT_EQ(out.Height(), 5);
    for (int y = 0; y < 5; ++y) {
      EXPECT_EQ(out.Row(y)[0], R);
      EXPECT_EQ(out.Row(y)[4], R);
      EXPECT_EQ(out.Row(y)[5], B);
      EXPECT_EQ(out.Row(y)[9], B);
    }
  }
}

TEST(BitmapReader, ReductionAveragesAndAgreesAcrossStorageOrders) {
  // The same pixels coded bottom-up by run lengths, bottom-up plainly and
  // top-down reduce to the same picture, close to an area average.
  const MemorySurface full = Reference("rle_8");
  // The scale is 10/37, as 6/23 is smaller, and 23 x 10/37 = 6.2 rounds up to 7 rows.
  MemorySurface rle, plain, topDown, averaged(10, 7);
  ASSERT_EQ(Decode(Sample("rle_8"), rle, 10, 6), BitmapStatus::kOk);
  ASSERT_EQ(Decode(Sample("info_8"), plain, 10, 6), BitmapStatus::kOk);
  ASSERT_EQ(Decode(TopDown(Sample("info_8")), topDown, 10, 6), BitmapStatus::kOk);
  ASSERT_EQ(rle.Width(), 10);  // 37 x 23 covering 10 x 6
  ASSERT_EQ(rle.Height(), 7);
  // The storage orders must agree to the last bit, while the area average below is matched only
  // within a tolerance.
  EXPECT_EQ(FirstDifference(rle, plain), "");
  EXPECT_EQ(FirstDifference(topDown, plain), "");
  StretchCopyAveraged(full, {0, 0, 37, 23}, averaged, {0, 0, 10, 7});
  int worst = 0;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 10; ++x) {
      // Channels are compared one by one, because a difference of whole pixel values would mix
      // them.
      for (int shift : {0, 8, 16}) {
        worst = std::max(worst, std::abs(static_cast<int>(plain.Row(y)[x] >> shift & 0xFF) -
                                         static_cast<int>(averaged.Row(y)[x] >> shift & 0xFF)));
      }
    }
  }
  EXPECT_LE(worst, 48);
}

TEST(BitmapReader, AFileCutShortShowsTheRowsItHoldsWhenAsked) {
  // 40 x 20, every pixel green; each file keeps 12 of its 20 stored rows.
  Crafted bottomUp;
  bottomUp.width = 40;
  bottomUp.height = 20;
  bottomUp.data.assign(40 * 20, 2);
  Crafted topDown = bottomUp;
  topDown.height = -20;
  Crafted coded = bottomUp;
  coded.compression = 1;
  coded.data.clear();
  for (int y = 0; y < 20; ++y) coded.data.insert(coded.data.end(), {40, 2, 0, 0});
  coded.data.insert(coded.data.end(), {0, 1});
  const auto cut = [](const Crafted& c, std::size_t keep) {
    Bytes file = c.Build();
    // The data stands last in the file, so taking its size off and adding `keep` leaves the
    // header, the palette and the first `keep` bytes of data.
    file.resize(file.size() - c.data.size() + keep);
    return file;
  };
  // A colour the palette lacks, so rows filled with it cannot be mistaken for decoded ones.
  constexpr Pixel kPaper = 0xABCDEF;
  const struct {
    const char* what;
    Bytes file;
    int firstReached, lastReached;  // image rows, top-based, at natural size
  } cases[] = {
      // Bottom-up rows: the top of the picture is what is missing.
      {"bottom-up", cut(bottomUp, 40 * 12), 8, 19},
      {"top-down", cut(topDown, 40 * 12), 0, 11},
      {"run lengths", cut(coded, 4 * 12 + 1), 8, 19},
  };
  for (const auto& c : cases) {
    MemorySurface out;
    PictureSize natural;
    ASSERT_EQ(DecodeBitmap(c.file, 0, 0, out, &natural, &kPaper), BitmapStatus::kOk) << c.what;
    ASSERT_EQ(out.Height(), 20) << c.what;
    // Twelve rows stored from the bottom are image rows 19 up to 8; stored from the top they are 0
    // to 11. The run-length file keeps 4 bytes for each of its 12 rows and one byte more, half a
    // code, which must add nothing.
    for (int y = 0; y < 20; ++y) {
      const bool reached = y >= c.firstReached && y <= c.lastReached;
      EXPECT_EQ(out.Row(y)[7], reached ? G : kPaper) << c.what << " row " << y;
    }
    // Reduced to 10 x 5, an output row of four source rows is reached
    // when one of them is.
    MemorySurface reduced;
    ASSERT_EQ(DecodeBitmap(c.file, 10, 4, reduced, &natural, &kPaper), BitmapStatus::kOk);
    ASSERT_EQ(reduced.Height(), 5) << c.what;
    for (int y = 0; y < 5; ++y) {
      // Output row y covers source rows 4y to 4y + 3 and counts as reached if that span meets the
      // reached rows. With rows 8 to 19 present, row 1 (4 to 7) stays paper and row 2 (8 to 11) is
      // green.
      const bool reached = y * 4 + 3 >= c.firstReached && y * 4 <= c.lastReached;
      EXPECT_EQ(reduced.Row(y)[3], reached ? G : kPaper) << c.what << " reduced row " << y;
    }
  }
  // Without a colour for the rows not reached, uncoded rows cut short are
  // refused, and coded ones show black.
  MemorySurface out;
  EXPECT_EQ(Decode(cases[0].file, out), BitmapStatus::kCorrupt);
  ASSERT_EQ(Decode(cases[2].file, out), BitmapStatus::kOk);
  EXPECT_EQ(out.Row(0)[0], K);
}

}  // namespace
}  // namespace glyph
