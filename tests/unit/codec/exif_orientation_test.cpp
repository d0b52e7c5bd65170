/*
 * Checks how the orientation tag of a JPEG is read and how the picture is turned upright by it.
 * Stored photos go through the pipeline with a portable decoder plugged in, and the result is
 * compared with a PPM of the same photo already turned. The tag reader is also tested alone on
 * JPEG starts built in memory: a TIFF block is wrapped in an Exif payload, then in a segment, then
 * placed between a JFIF segment and a scan header. The last test covers the size and pixel turning
 * without any file.
 */
#include "codec/exif_orientation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/picture_orientation.h"
#include "codec/picture_pipeline.h"

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
  // A file that can't be opened gives an empty vector, not an error, so callers have to notice the
  // missing data themselves.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// For 6, "MM" and ".jpg" the name is orientation_6_MM.jpg; the .ppm beside it holds the expected
// pixels.
std::string SamplePath(int orientation, const char* order, const char* extension) {
  return std::string(GLYPH_ORIENTATION_SAMPLES_DIR) + "/orientation_" +
         std::to_string(orientation) + "_" + order + extension;
}

// A binary PPM as a surface.
MemorySurface ReadPpm(const std::string& path) {
  const Bytes b = ReadFile(path);
  MemorySurface image;
  int w = 0, h = 0, max = 0, consumed = 0;
  // The copy into a string ends the text with a zero, which sscanf needs and the file bytes don't
  // have. Forty bytes are enough for the short header expected here.
  const std::string head(b.begin(), b.begin() + std::min<std::size_t>(b.size(), 40));
  // %n stores the number of characters read but doesn't count as a conversion, so a full match
  // returns 3.
  if (std::sscanf(head.c_str(), "P6 %d %d %d%n", &w, &h, &max, &consumed) != 3) return image;
  // One whitespace byte separates the header from the pixels. It is skipped by count, since a
  // pixel byte may itself look like whitespace.
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  if (b.size() < start + std::size_t{3} * w * h || !image.Resize(w, h)) return image;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &b[start + (std::size_t{1} * y * w + x) * 3];
      image.Row(y)[x] = Pixel{p[0]} << 16 | p[1] << 8 | p[2];
    }
  }
  return image;
}

// The platform's part played by the portable decoder at full size.
class PortableJpegDecoder final : public PictureDecoder {
 public:
  // The kind and the asked size are ignored and the scale is always 1, so a reduced result in a
  // test is never this decoder's doing.
  bool Decode(PictureKind, std::span<const std::uint8_t> file, int, int, Surface& target,
              PictureSize* natural, std::string*) override {
    JpegHeader header;
    if (!ReadJpegHeader(file, &header) ||
        DecodeJpegReduced(file, 1, target) != JpegDecodeStatus::kOk) {
      return false;
    }
    *natural = {header.width, header.height};
    return true;
  }
};

// Returns the worst difference in any one colour channel. The loops follow the size of a, so b
// must be at least as large; the caller asserts equal sizes first.
int LargestDifference(const Surface& a, const Surface& b) {
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      for (int shift : {0, 8, 16}) {
        worst = std::max(worst, std::abs(static_cast<int>(a.Row(y)[x] >> shift & 0xFF) -
                                         static_cast<int>(b.Row(y)[x] >> shift & 0xFF)));
      }
    }
  }
  return worst;
}

TEST(ExifOrientation, PhotosOfEveryOrientationComeOutAsImageMagickTurnsThem) {
  PortableJpegDecoder decoder;
  const PicturePipeline pipeline(decoder);
  for (const char* order : {"II", "MM"}) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::to_string(orientation) + " " + order);
      const Bytes jpeg = ReadFile(SamplePath(orientation, order, ".jpg"));
      const MemorySurface expected = ReadPpm(SamplePath(orientation, order, ".ppm"));
      // A missing or unreadable sample stops the test here, before an empty picture is compared.
      ASSERT_GT(expected.Width(), 0);
      EXPECT_EQ(ReadExifOrientation(jpeg), orientation);
      MemorySurface upright;
      const PictureResult result = pipeline.Decode(jpeg, 0, 0, upright);
      ASSERT_TRUE(result) << result.reason;
      EXPECT_EQ(result.orientation, orientation);
      // The natural size is compared with the turned picture, so the pipeline has to report it
      // upright, not as the decoder gave it.
      EXPECT_EQ(result.natural.width, expected.Width());
      EXPECT_EQ(result.natural.height, expected.Height());
      ASSERT_EQ(upright.Width(), expected.Width());
      ASSERT_EQ(upright.Height(), expected.Height());
      // Decoders differ by their rounding; a wrong turn or mirror moves
      // the whole photo.
      EXPECT_LE(LargestDifference(upright, expected), 6);
    }
  }
}

TEST(ExifOrientation, PhotoOnItsSideIsReducedToCoverTheUprightSize) {
  // 27 x 16 stored, 16 x 27 upright. Asked to cover 8 x 13 upright, it is
  // halved: 14 x 8 stored, 8 x 14 upright. Halving the stored picture
  // against the asked size unturned (13 x 8 to cover 8 x 13) would not do.
  PortableJpegDecoder decoder;
  const PicturePipeline pipeline(decoder);
  // These two are the quarter turns without a mirror, one in each direction.
  for (int orientation : {6, 8}) {
    MemorySurface upright;
    const PictureResult result =
        pipeline.Decode(ReadFile(SamplePath(orientation, "MM", ".jpg")), 8, 13, upright);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.natural.width, 16);
    EXPECT_EQ(result.natural.height, 27);
    EXPECT_EQ(upright.Width(), 8) << orientation;
    // Halves round up, so 27 gives 14, which covers 13. A quarter would give 4 x 7 upright, too
    // small on both sides.
    EXPECT_EQ(upright.Height(), 14) << orientation;
  }
}

void Put16(Bytes& b, std::uint32_t v, bool little) {
  if (little) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8 & 0xFF);
  } else {
    b.push_back(v >> 8 & 0xFF);
    b.push_back(v & 0xFF);
  }
}
void Put32(Bytes& b, std::uint32_t v, bool little) {
  // The halves are ordered here and the bytes within each by Put16: 8 becomes 08 00 00 00 in
  // little-endian and 00 00 00 08 in big-endian.
  Put16(b, little ? v & 0xFFFF : v >> 16, little);
  Put16(b, little ? v >> 16 : v & 0xFFFF, little);
}

struct Entry {
  std::uint32_t tag, type, count, value;
};

// The TIFF part of an Exif segment: the header, then the first directory
// at ifdOffset with the entries given.
Bytes Tiff(bool little, const std::vector<Entry>& entries, std::uint32_t ifdOffset = 8) {
  Bytes b = little ? Bytes{'I', 'I'} : Bytes{'M', 'M'};
  Put16(b, 42, little);
  Put32(b, ifdOffset, little);
  // The header takes 8 bytes, so the default offset adds nothing and 40 adds 32 zero bytes. An
  // offset below 8 would cut the header.
  b.resize(ifdOffset, 0);
  Put16(b, static_cast<std::uint32_t>(entries.size()), little);
  for (const Entry& e : entries) {
    Put16(b, e.tag, little);
    Put16(b, e.type, little);
    Put32(b, e.count, little);
    Put16(b, e.value, little);  // a short sits first in the value field
    // Fills the four-byte value field. In little-endian the field also reads as 6 when taken as a
    // long, so the "not a short" case can fail only on its type.
    Put16(b, 0, little);
  }
  // The offset of the next directory; zero ends the chain.
  Put32(b, 0, little);
  return b;
}

void Segment(Bytes& b, int marker, const Bytes& payload) {
  // The length counts its own two bytes but not the marker: a payload of 14 bytes is written as 00
  // 10. Payloads over 65533 bytes would not fit the field.
  const std::size_t length = payload.size() + 2;
  b.insert(b.end(), {0xFF, static_cast<std::uint8_t>(marker),
                     static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  b.insert(b.end(), payload.begin(), payload.end());
}

Bytes Exif(const Bytes& tiff) {
  // The zero fill supplies the two zero bytes that follow "Exif". Offsets inside the TIFF part
  // count from after these six bytes.
  Bytes payload(6 + tiff.size(), 0);
  std::copy_n("Exif", 4, payload.begin());
  std::copy(tiff.begin(), tiff.end(), payload.begin() + 6);
  return payload;
}

// A JPEG start: SOI, a JFIF segment, then the segments given, then a scan
// header (no frame: the reader needs none).
Bytes Jpeg(const std::vector<std::pair<int, Bytes>>& segments) {
  Bytes b = {0xFF, 0xD8};
  Segment(b, 0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
  for (const auto& [marker, payload] : segments) Segment(b, marker, payload);
  Segment(b, 0xDA, {1, 1, 0, 0, 63, 0});
  return b;
}

constexpr int kApp1 = 0xE1;
constexpr std::uint32_t kOrientation = 0x0112, kShort = 3, kLong = 4;

TEST(ExifOrientation, CraftedSegmentsAreReadOnlyWhereTheyAreWhole) {
  const Entry six{kOrientation, kShort, 1, 6};
  const Entry other{0x010F, 2, 4, 0};  // a make, stored elsewhere
  Bytes cut = Tiff(true, {other, six});
  // Two entries make 38 bytes, and the second starts at 22. Cut to 30, it keeps its tag, type and
  // count but loses its value. The segment length is computed afterwards, so the segment itself
  // stays whole.
  cut.resize(cut.size() - 8);  // inside the orientation entry
  const struct {
    const char* what;
    Bytes jpeg;
    int expected;
  } cases[] = {
      {"little-endian", Jpeg({{kApp1, Exif(Tiff(true, {six}))}}), 6},
      {"big-endian", Jpeg({{kApp1, Exif(Tiff(false, {six}))}}), 6},
      {"after another tag", Jpeg({{kApp1, Exif(Tiff(false, {other, six}))}}), 6},
      {"directory further on", Jpeg({{kApp1, Exif(Tiff(true, {six}, 40))}}), 6},
      {"after an XMP segment",
       Jpeg({{kApp1, {'h', 't', 't', 'p', ':', '/', '/', 0}}, {kApp1, Exif(Tiff(true, {six}))}}),
       6},
      {"no Exif segment", Jpeg({}), 1},
      {"value 0", Jpeg({{kApp1, Exif(Tiff(true, {{kOrientation, kShort, 1, 0}}))}}), 1},
      {"value 9", Jpeg({{kApp1, Exif(Tiff(true, {{kOrientation, kShort, 1, 9}}))}}), 1},
      {"not a short", Jpeg({{kApp1, Exif(Tiff(true, {{kOrientation, kLong, 1, 6}}))}}), 1},
      {"two values", Jpeg({{kApp1, Exif(Tiff(true, {{kOrientation, kShort, 2, 6}}))}}), 1},
      {"entry cut off", Jpeg({{kApp1, Exif(cut)}}), 1},
      {"directory past the segment", [&] {
         Bytes t = Tiff(true, {six});
         // Byte 4 is the low byte of the little-endian directory offset; the whole TIFF part is
         // only 26 bytes long.
         t[4] = 0xF0;  // the directory at 240
         return Jpeg({{kApp1, Exif(t)}});
       }(),
       1},
      {"wrong magic number", [&] {
         Bytes t = Tiff(true, {six});
         t[2] = 43;
         return Jpeg({{kApp1, Exif(t)}});
       }(),
       1},
      {"Exif header without the zero bytes", [&] {
         // The TIFF part follows at once, so its "II" stands where the two zero bytes belong.
         Bytes payload = {'E', 'x', 'i', 'f'};
         const Bytes t = Tiff(true, {six});
         payload.insert(payload.end(), t.begin(), t.end());
         return Jpeg({{kApp1, payload}});
       }(),
       1},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadExifOrientation(c.jpeg), c.expected) << c.what;

  // A segment after the first scan belongs to no header.
  Bytes late = Jpeg({});
  Segment(late, kApp1, Exif(Tiff(true, {six})));
  EXPECT_EQ(ReadExifOrientation(late), 1);
  // Not a JPEG at all, and a segment longer than the data.
  EXPECT_EQ(ReadExifOrientation(Exif(Tiff(true, {six}))), 1);
  Bytes longer = Jpeg({{kApp1, Exif(Tiff(true, {six}))}});
  // SOI and the JFIF segment take 20 bytes, the marker and length 4, the Exif header 6. The data
  // thus ends just before the TIFF part, while the segment length still promises it.
  longer.resize(30);
  EXPECT_EQ(ReadExifOrientation(longer), 1);
}

TEST(ExifOrientation, UprightSizeSwapsSidesForQuarterTurnsOnly) {
  // 0 and 9 lie just outside the valid range of 1 to 8 and must leave the sides unswapped.
  for (int orientation = 0; orientation <= 9; ++orientation) {
    const PictureSize upright = UprightSize({4, 3}, orientation);
    const bool swapped = orientation >= 5 && orientation <= 8;
    EXPECT_EQ(upright.width, swapped ? 3 : 4) << orientation;
    EXPECT_EQ(upright.height, swapped ? 4 : 3) << orientation;
  }
  // An unknown orientation leaves the pixels as stored.
  MemorySurface stored(2, 1), upright;
  stored.Row(0)[0] = 1;
  stored.Row(0)[1] = 2;
  ASSERT_TRUE(TurnUpright(stored, 0, upright));
  EXPECT_EQ(upright.Row(0)[0], 1u);
  EXPECT_EQ(upright.Row(0)[1], 2u);
}

}  // namespace
}  // namespace glyph
