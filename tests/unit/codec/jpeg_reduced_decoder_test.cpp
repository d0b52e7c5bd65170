/*
 * Checks the reduced JPEG decoder in three ways: against reference pictures, against its own
 * output for the same picture arranged or delivered differently, and on cut, damaged or
 * unsupported input. For the references, a netpbm file is read, box averaged to the size of the
 * reduction and compared channel by channel within a tolerance; comparisons of the decoder with
 * itself demand equal pixels. Streamed decodes hand over the first bytes at once and the rest
 * through a byte source that gives small reads and can fail on demand. Damaged input is mostly
 * made by searching for a marker and patching a byte at a known offset behind it. The tests share
 * only constant tables and the sample files, so they can run in any order.
 */
#include "codec/jpeg_reduced_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty vector, not an error, so tests assert that the bytes
// are not empty before they rely on them.
Bytes ReadFile(const std::string& name) {
  std::ifstream in(std::string(GLYPH_TEST_DATA_DIR) + "/jpeg/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A binary PPM (P6) or PGM (P5) as RGB pixels 0x00RRGGBB.
struct Image {
  // A width of 0 doubles as the sign that reading failed.
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  Pixel At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Parses the text header with sscanf, then takes the samples that follow as one byte each. Returns
// an empty Image when the header does not parse or the samples fall short.
Image ReadNetpbm(const std::string& name) {
  const Bytes b = ReadFile(name);
  Image image;
  // sscanf needs a terminated string, which the file's bytes are not, so the start is copied; the
  // whole header must lie within these 64 bytes.
  std::string header(b.begin(), b.begin() + std::min<std::size_t>(b.size(), 64));
  int maxValue = 0, consumed = 0;
  char kind = 0;
  // %n stores how many characters were read but does not count as a conversion, so a full match
  // returns 4, not 5.
  if (std::sscanf(header.c_str(), "P%c %d %d %d%n", &kind, &image.width, &image.height,
                  &maxValue, &consumed) != 4) {
    return {};
  }
  // Exactly one whitespace byte separates the maximum value from the samples. Skipping more would
  // lose samples whose value happens to be that of a space or newline.
  const std::size_t start = static_cast<std::size_t>(consumed) + 1;
  const int channels = kind == '6' ? 3 : 1;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  // Must come before the loop, which indexes b without further checks.
  if (b.size() < start + image.pixels.size() * channels) return {};
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint8_t* p = &b[start + i * channels];
    // Multiplying by 0x010101 copies the grey value into all three channels: 0x80 becomes
    // 0x808080.
    image.pixels[i] = channels == 3 ? Pixel(p[0]) << 16 | p[1] << 8 | p[2] : p[0] * 0x010101u;
  }
  return image;
}

// Channel 0 is red (shift 16), 1 green (shift 8), 2 blue (shift 0).
int Channel(Pixel p, int c) { return p >> (16 - 8 * c) & 0xFF; }

// The reference reduced by box averaging; blocks cut by the edge average
// what lies inside.
Image BoxReduce(const Image& full, int r) {
  Image out;
  // Rounds up, so a partly filled last block still gets a pixel: 101 x 67 at r = 8 gives 13 x 9.
  out.width = (full.width + r - 1) / r;
  out.height = (full.height + r - 1) / r;
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      int sum[3] = {0, 0, 0}, n = 0;
      // The limits stop at the picture's edge, and n counts the pixels really summed. For width
      // 101 and r = 8 the last column, x = 12, covers only 96 to 100, so a full block there
      // averages 5 x 8 pixels, not 64.
      for (int yy = y * r; yy < std::min(full.height, y * r + r); ++yy) {
        for (int xx = x * r; xx < std::min(full.width, x * r + r); ++xx, ++n) {
          for (int c = 0; c < 3; ++c) sum[c] += Channel(full.At(xx, yy), c);
        }
      }
      Pixel p = 0;
      // Adding n / 2 rounds to the nearest value: a sum of 11 over 4 pixels gives 13 / 4 = 3,
      // where plain division would give 2.
      for (int c = 0; c < 3; ++c) p |= Pixel((sum[c] + n / 2) / n) << (16 - 8 * c);
      out.pixels[static_cast<std::size_t>(y) * out.width + x] = p;
    }
  }
  return out;
}

// Both figures are taken over single colour channels, not whole pixels, in steps of 0 to 255.
struct Difference {
  double mean = 0;
  int max = 0;
};

// Walks the size of expected, so decoded must be at least as large; a size mismatch is not
// reported here.
Difference Compare(const MemorySurface& decoded, const Image& expected) {
  Difference d;
  long long total = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int e = std::abs(Channel(decoded.Row(y)[x], c) - Channel(expected.At(x, y), c));
        total += e;
        d.max = std::max(d.max, e);
      }
    }
  }
  // Three samples a pixel; expected must not be empty, or this divides by zero.
  d.mean = static_cast<double>(total) / (3.0 * expected.width * expected.height);
  return d;
}

struct Sample {
  const char* jpeg;
  const char* reference;
};

// The order matters: FullSizeGreyAgreesToRounding picks the two grey samples by their indices, 3
// and 6.
const Sample kSamples[] = {
    {"rose_420.jpg", "rose_420.ppm"},
    {"rose_444.jpg", "rose_444.ppm"},
    {"rose_422.jpg", "rose_422.ppm"},
    {"rose_grey.jpg", "rose_grey.pgm"},
    {"rose_420_restart.jpg", "rose_420_restart.ppm"},
    {"rose_420_progressive.jpg", "rose_420_progressive.ppm"},
    {"rose_grey_progressive.jpg", "rose_grey_progressive.pgm"},
};

TEST(JpegReducedDecoder, EveryReductionMatchesTheReferenceReducedByAveraging) {
  for (const Sample& sample : kSamples) {
    const Bytes jpeg = ReadFile(sample.jpeg);
    const Image full = ReadNetpbm(sample.reference);
    ASSERT_FALSE(jpeg.empty()) << sample.jpeg;
    ASSERT_GT(full.width, 0) << sample.reference;
    for (int r : {1, 2, 4, 8}) {
      SCOPED_TRACE(std::string(sample.jpeg) + " at 1/" + std::to_string(r));
      MemorySurface out;
      ASSERT_EQ(DecodeJpegReduced(jpeg, r, out), JpegDecodeStatus::kOk);
      const Image expected = BoxReduce(full, r);
      ASSERT_EQ(out.Width(), expected.width);
      ASSERT_EQ(out.Height(), expected.height);
      const Difference d = Compare(out, expected);
      // Small rounding differences everywhere; larger ones only where the
      // reference interpolates subsampled colour and this decoder repeats it.
      EXPECT_LT(d.mean, 3.0);
      EXPECT_LE(d.max, 40);
    }
  }
}

// Its scans hold each component alone: the decoder keeps every block's
// coefficients until the end of the image, then prints them.
TEST(JpegReducedDecoder, OneScanPerComponentGivesThePixelsOfTheInterleavedScan) {
  const Bytes interleaved = ReadFile("rose_420.jpg");
  const Bytes separate = ReadFile("rose_420_scans.jpg");
  ASSERT_FALSE(separate.empty());
  for (int r : {1, 2, 4, 8}) {
    SCOPED_TRACE("at 1/" + std::to_string(r));
    MemorySurface expected, got;
    ASSERT_EQ(DecodeJpegReduced(interleaved, r, expected), JpegDecodeStatus::kOk);
    ASSERT_EQ(DecodeJpegReduced(separate, r, got), JpegDecodeStatus::kOk);
    ASSERT_EQ(got.Width(), expected.Width());
    ASSERT_EQ(got.Height(), expected.Height());
    for (int y = 0; y < got.Height(); ++y) {
      // Both pictures come from the same decoder, so the rows must be equal without any tolerance.
      ASSERT_TRUE(std::equal(got.Row(y), got.Row(y) + got.Width(), expected.Row(y))) << "row " << y;
    }
  }
}

// A file's bytes a few at a time, as a slow pipe gives them, failing once
// failAt of them have been read.
class TrickleSource final : public ByteSource {
 public:
  // Keeps only a view of the bytes, which must outlive the source. The default failAt is never
  // reached, so such a source ends normally.
  TrickleSource(std::span<const std::uint8_t> bytes, std::size_t step,
                std::size_t failAt = SIZE_MAX)
      : bytes_(bytes), step_(step), failAt_(failAt) {}
  Opened Open() override { return Opened::kOpen; }
  // Returns -1 once failAt_ bytes have been given, 0 at the end of the bytes, and otherwise the
  // count copied, which may be less than size.
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    if (at_ >= failAt_) return -1;
    // Includes the distance to failAt_, so reads stop exactly there: with a step of 100 and failAt
    // 250, ample bytes and a large buffer, they give 100, 100, 50 and then -1. The test above
    // keeps that difference from wrapping round.
    const std::size_t count = std::min({size, step_, bytes_.size() - at_, failAt_ - at_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer);
    at_ += count;
    return static_cast<std::int64_t>(count);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t step_, failAt_, at_ = 0;
};

// jpeg decoded while read: its first startBytes given at once, the rest
// step bytes a read (the read after failAt of them fails).
JpegDecodeStatus DecodeWhileRead(const Bytes& jpeg, std::size_t startBytes, std::size_t step,
                                 int reduction, Surface& out, bool* endedEarly,
                                 std::size_t failAt = SIZE_MAX) {
  const std::span<const std::uint8_t> all(jpeg);
  // first() and subspan() require a count within the span, and some cuts are shorter than the
  // start asked for.
  startBytes = std::min(startBytes, all.size());
  // failAt counts from the start of the rest, not of the file: up to startBytes + failAt bytes
  // reach the decoder before the failure.
  TrickleSource rest(all.subspan(startBytes), step, failAt);
  // The length announced is that of the whole jpeg, even when the source will fail before giving
  // it all.
  return DecodeJpegReducedStream(all.first(startBytes), rest, jpeg.size(), reduction, out,
                                 endedEarly);
}

TEST(JpegReducedDecoder, AFileReadWhileDecodedGivesThePixelsOfTheWholeFile) {
  struct Reading {
    std::size_t startBytes, step;
  };
  // From nothing read ahead a byte at a time to most of the file at once.
  const Reading readings[] = {{0, 1}, {4, 7}, {600, std::size_t{1} << 20}};
  for (const char* name : {"rose_420_progressive.jpg", "rose_grey_progressive.jpg", "rose_420.jpg",
                           "rose_420_scans.jpg", "rose_420_restart.jpg"}) {
    const Bytes jpeg = ReadFile(name);
    ASSERT_FALSE(jpeg.empty()) << name;
    for (int r : {1, 2, 4, 8}) {
      for (const Reading& reading : readings) {
        SCOPED_TRACE(std::string(name) + " at 1/" + std::to_string(r) + ", " +
                     std::to_string(reading.startBytes) + " bytes first, then " +
                     std::to_string(reading.step) + " a read");
        MemorySurface expected, got;
        ASSERT_EQ(DecodeJpegReduced(jpeg, r, expected), JpegDecodeStatus::kOk);
        // Starts as true so that the check below passes only if the decoder clears it.
        bool endedEarly = true;
        ASSERT_EQ(DecodeWhileRead(jpeg, reading.startBytes, reading.step, r, got, &endedEarly),
                  JpegDecodeStatus::kOk);
        EXPECT_FALSE(endedEarly);
        ASSERT_EQ(got.Width(), expected.Width());
        ASSERT_EQ(got.Height(), expected.Height());
        for (int y = 0; y < got.Height(); ++y) {
          ASSERT_TRUE(std::equal(got.Row(y), got.Row(y) + got.Width(), expected.Row(y)))
              << "row " << y;
        }
      }
    }
  }
}

TEST(JpegReducedDecoder, AFileReadWhileDecodedThatEndsOrFailsEarlySaysSo) {
  const Bytes jpeg = ReadFile("rose_420_progressive.jpg");
  ASSERT_FALSE(jpeg.empty());
  // Cuts that leave the end-of-image marker out, and reads that fail.
  for (std::size_t keep = 0; keep + 2 < jpeg.size(); keep += 7) {
    MemorySurface out;
    bool endedEarly = false;
    // The cut copy is announced with its own, shorter length, so the source ends without an error;
    // the second decode below announces the full length and has a read fail instead.
    const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep));
    EXPECT_NE(DecodeWhileRead(cut, 4, 100, 4, out, &endedEarly), JpegDecodeStatus::kOk)
        << "cut at " << keep;
    EXPECT_TRUE(endedEarly) << "cut at " << keep;
    // Cleared again, or the value left by the first decode could satisfy the second check.
    endedEarly = false;
    EXPECT_NE(DecodeWhileRead(jpeg, 4, 100, 4, out, &endedEarly, keep), JpegDecodeStatus::kOk)
        << "failed at " << keep;
    EXPECT_TRUE(endedEarly) << "failed at " << keep;
  }
  // Shown when asked, from the scans read: once the first scan has begun.
  const Bytes sos = {0xFF, 0xDA};
  const std::size_t firstScan = static_cast<std::size_t>(
      std::search(jpeg.begin(), jpeg.end(), sos.begin(), sos.end()) - jpeg.begin());
  MemorySurface whole;
  ASSERT_EQ(DecodeJpegReduced(jpeg, 2, whole), JpegDecodeStatus::kOk);
  for (std::size_t keep = 0; keep <= jpeg.size(); keep += 13) {
    MemorySurface out;
    bool cutShort = false;
    const Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep));
    const std::span<const std::uint8_t> bytes(cut);
    const std::size_t first = std::min<std::size_t>(4, bytes.size());
    TrickleSource rest(bytes.subspan(first), 100);
    // Passing cutShort is what asks for a picture from the scans read so far; endedEarly is not
    // wanted here.
    const JpegDecodeStatus status =
        DecodeJpegReducedStream(bytes.first(first), rest, cut.size(), 2, out, nullptr, &cutShort);
    // A scan header for three components takes 2 bytes of marker, 2 of length, 1 of count, 3 x 2
    // of selectors and 3 of parameters, 14 in all. A cut up to there leaves no coded data of the
    // first scan, hence nothing to show.
    if (keep <= firstScan + 14) {
      EXPECT_NE(status, JpegDecodeStatus::kOk) << "cut at " << keep;
      continue;
    }
    ASSERT_EQ(status, JpegDecodeStatus::kOk) << "cut at " << keep;
    // A copy lacking no more than the two bytes of the end marker is not expected to count as cut
    // short.
    EXPECT_EQ(cutShort, keep + 2 < jpeg.size()) << "cut at " << keep;
    // Only the size is compared, since the pixels of a cut picture lack what the later scans would
    // refine.
    EXPECT_EQ(out.Width(), whole.Width());
    EXPECT_EQ(out.Height(), whole.Height());
  }
  // Damage inside a whole file is no early end.
  Bytes damaged = jpeg;
  const Bytes sof2 = {0xFF, 0xC2};
  const auto sof = std::search(damaged.begin(), damaged.end(), sof2.begin(), sof2.end());
  ASSERT_NE(sof, damaged.end());
  // Behind the marker (bytes 0 and 1) come the length (2, 3), precision (4), height (5, 6) and
  // width (7, 8), so byte 9 is the component count.
  sof[9] = 5;  // five components
  MemorySurface out;
  bool endedEarly = true;
  EXPECT_EQ(DecodeWhileRead(damaged, 4, 100, 4, out, &endedEarly), JpegDecodeStatus::kCorrupt);
  EXPECT_FALSE(endedEarly);
}

TEST(JpegReducedDecoder, FullSizeGreyAgreesToRounding) {
  // Grey samples have no subsampled colour to interpolate and no colour conversion, which allows a
  // far tighter bound than the 40 used for all samples.
  for (const Sample& sample : {kSamples[3], kSamples[6]}) {
    MemorySurface out;
    ASSERT_EQ(DecodeJpegReduced(ReadFile(sample.jpeg), 1, out), JpegDecodeStatus::kOk);
    EXPECT_LE(Compare(out, ReadNetpbm(sample.reference)).max, 2) << sample.jpeg;
  }
}

TEST(JpegReducedDecoder, RestartSampleReallyHasRestartMarkers) {
  const Bytes jpeg = ReadFile("rose_420_restart.jpg");
  const Bytes rst0 = {0xFF, 0xD0};
  // In coded data a 0xFF byte is followed by a stuffed 0x00, so this pair there can only be a
  // marker. Without it the restart sample would exercise nothing that rose_420.jpg does not.
  EXPECT_NE(std::search(jpeg.begin(), jpeg.end(), rst0.begin(), rst0.end()), jpeg.end());
}

TEST(JpegReducedDecoder, HeaderGivesSizeAndKind) {
  JpegHeader header;
  ASSERT_TRUE(ReadJpegHeader(ReadFile("rose_420_progressive.jpg"), &header));
  EXPECT_EQ(header.width, 101);
  EXPECT_EQ(header.height, 67);
  EXPECT_EQ(header.components, 3);
  EXPECT_TRUE(header.progressive);
  // Reuses the header filled by the progressive file, so progressive must be written as false, not
  // just left alone.
  ASSERT_TRUE(ReadJpegHeader(ReadFile("rose_grey.jpg"), &header));
  EXPECT_EQ(header.components, 1);
  EXPECT_FALSE(header.progressive);
  EXPECT_FALSE(ReadJpegHeader(ReadFile("rose_420.ppm"), &header));
}

// Both sides must reach their minimum after division with rounding up, the same rounding that
// gives the decoded picture its size.
TEST(JpegReducedDecoder, ReductionIsTheLargestThatStillCoversTheMinimum) {
  struct Case {
    int width, height, minWidth, minHeight, expected;
  } cases[] = {
      {12000, 8000, 1920, 1080, 4},  // 3000 x 2000; 1/8 would be 1500 wide
      {6000, 4000, 1920, 1080, 2},
      {16000, 9000, 1920, 1080, 8},  // exactly 2000 x 1125
      {3000, 2000, 1920, 1080, 1},
      {3840, 2160, 1920, 1080, 2},   // ceil keeps exactly the screen
      {3839, 2160, 1920, 1080, 2},   // 1920 after rounding up
      {3837, 2160, 1920, 1080, 1},   // 1919 would be too narrow
      {12000, 800, 1920, 1080, 1},   // too low for any reduction
      {12000, 8000, 0, 1080, 1},     // no minimum given
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseJpegReduction(c.width, c.height, c.minWidth, c.minHeight), c.expected)
        << c.width << "x" << c.height;
  }
}

TEST(JpegReducedDecoder, EndOfImageMarkerIsFoundOnlyInCompleteFiles) {
  const Bytes jpeg = ReadFile("rose_420_progressive.jpg");
  EXPECT_TRUE(JpegHasEndOfImage(jpeg));
  EXPECT_FALSE(JpegHasEndOfImage(Bytes(jpeg.begin(), jpeg.end() - 2)));
  EXPECT_FALSE(JpegHasEndOfImage(Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)));
}

TEST(JpegReducedDecoder, UnsupportedKindsAreReportedAsSuch) {
  MemorySurface out;
  EXPECT_EQ(DecodeJpegReduced(ReadFile("rose_cmyk.jpg"), 2, out), JpegDecodeStatus::kUnsupported);

  // The same data announced as an arithmetic-coded or a 12-bit frame.
  Bytes jpeg = ReadFile("rose_444.jpg");
  const Bytes sof0 = {0xFF, 0xC0};
  const auto sof = std::search(jpeg.begin(), jpeg.end(), sof0.begin(), sof0.end());
  ASSERT_NE(sof, jpeg.end());
  Bytes arithmetic = jpeg;
  // sof is an iterator into jpeg, not into the copy, so it is turned into an index first. The byte
  // after 0xFF names the frame kind, and 0xC9 is sequential with arithmetic coding.
  arithmetic[sof - jpeg.begin() + 1] = 0xC9;
  EXPECT_EQ(DecodeJpegReduced(arithmetic, 2, out), JpegDecodeStatus::kUnsupported);
  Bytes twelveBit = jpeg;
  // Byte 4 from the marker is the sample precision, normally 8.
  twelveBit[sof - jpeg.begin() + 4] = 12;
  EXPECT_EQ(DecodeJpegReduced(twelveBit, 2, out), JpegDecodeStatus::kUnsupported);
}

TEST(JpegReducedDecoder, TruncatedFilesFailAtEveryCut) {
  for (const char* name : {"rose_420.jpg", "rose_420_restart.jpg", "rose_420_progressive.jpg",
                           "rose_grey.jpg"}) {
    const Bytes jpeg = ReadFile(name);
    // Cuts that leave the end-of-image marker out; the last cuts lose only
    // the marker itself and the final bits of the data.
    for (std::size_t keep = 0; keep + 2 < jpeg.size(); keep += 7) {
      MemorySurface out;
      const Bytes cut(jpeg.begin(), jpeg.begin() + keep);
      const JpegDecodeStatus status = DecodeJpegReduced(cut, 2, out);
      // A sequential file cut after its last MCU may still decode whole.
      if (status == JpegDecodeStatus::kOk) {
        EXPECT_GT(keep, jpeg.size() - 16) << name << " cut at " << keep;
      } else {
        EXPECT_EQ(status, JpegDecodeStatus::kCorrupt) << name << " cut at " << keep;
      }
    }
  }
}

TEST(JpegReducedDecoder, CorruptBytesNeverCrashOrHang) {
  // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
  std::mt19937 random(12345);
  for (const char* name : {"rose_420.jpg", "rose_444.jpg", "rose_420_restart.jpg",
                           "rose_420_progressive.jpg", "rose_grey_progressive.jpg"}) {
    const Bytes jpeg = ReadFile(name);
    for (int trial = 0; trial < 300; ++trial) {
      Bytes bad = jpeg;
      // One to eight bytes are overwritten; a position may be drawn twice or receive the value it
      // had, so the real damage can be smaller.
      const int flips = 1 + trial % 8;
      for (int i = 0; i < flips; ++i) {
        bad[random() % bad.size()] = static_cast<std::uint8_t>(random());
      }
      MemorySurface out;
      // The shift gives reductions 1, 2, 4 and 8 in turn. Any status is accepted: the main check
      // is that the call returns.
      const JpegDecodeStatus status = DecodeJpegReduced(bad, 1 << (trial % 4), out);
      if (status == JpegDecodeStatus::kOk) {
        // Damage the decoder cannot see still gives a whole picture.
        EXPECT_GT(out.Width(), 0);
        EXPECT_GT(out.Height(), 0);
      }
    }
  }
}

TEST(JpegReducedDecoder, MalformedTablesAreCorrupt) {
  const Bytes jpeg = ReadFile("rose_444.jpg");
  const Bytes dht = {0xFF, 0xC4};
  const auto at = std::search(jpeg.begin(), jpeg.end(), dht.begin(), dht.end()) - jpeg.begin();
  ASSERT_LT(static_cast<std::size_t>(at), jpeg.size());
  MemorySurface out;
  // Three codes of length 1 cannot form a prefix code.
  Bytes oversubscribed = jpeg;
  // Behind the marker, the length and the byte naming the table, byte 5 is the number of codes of
  // length 1; only two such codes, 0 and 1, exist.
  oversubscribed[at + 5] = 3;
  EXPECT_EQ(DecodeJpegReduced(oversubscribed, 1, out), JpegDecodeStatus::kCorrupt);
  // A segment length running past the end of the file.
  Bytes longSegment = jpeg;
  // Byte 2 is the high byte of the length, so the segment now claims at least 65280 bytes.
  longSegment[at + 2] = 0xFF;
  EXPECT_EQ(DecodeJpegReduced(longSegment, 1, out), JpegDecodeStatus::kCorrupt);
  // A start marker followed at once by the end marker: well formed as markers, but with no frame
  // to decode.
  EXPECT_EQ(DecodeJpegReduced(Bytes{0xFF, 0xD8, 0xFF, 0xD9}, 1, out), JpegDecodeStatus::kCorrupt);
  EXPECT_EQ(DecodeJpegReduced(Bytes{}, 1, out), JpegDecodeStatus::kCorrupt);
}

// Every scan starts its DC predictions at zero: a first DC scan given
// twice (which encoders never write, but decoders read) sets the same DC
// coefficients twice.
TEST(JpegReducedDecoder, AScanGivenTwiceDecodesAsItsFirstCopyDid) {
  const Bytes jpeg = ReadFile("rose_420_progressive.jpg");
  ASSERT_FALSE(jpeg.empty());
  const Bytes sos = {0xFF, 0xDA};
  const auto first = std::search(jpeg.begin(), jpeg.end(), sos.begin(), sos.end());
  ASSERT_NE(first, jpeg.end());
  // Starting 2 bytes on steps over the first marker, which the search would otherwise find again.
  const auto second = std::search(first + 2, jpeg.end(), sos.begin(), sos.end());
  ASSERT_NE(second, jpeg.end());
  Bytes twice(jpeg.begin(), second);
  // The range from first to second also holds any table segments between the two scans, so these
  // are repeated too, with the same contents.
  twice.insert(twice.end(), first, second);  // the first scan again, tables unchanged
  twice.insert(twice.end(), second, jpeg.end());
  for (int r : {1, 8}) {
    SCOPED_TRACE("at 1/" + std::to_string(r));
    MemorySurface expected, got;
    ASSERT_EQ(DecodeJpegReduced(jpeg, r, expected), JpegDecodeStatus::kOk);
    ASSERT_EQ(DecodeJpegReduced(twice, r, got), JpegDecodeStatus::kOk);
    ASSERT_EQ(got.Width(), expected.Width());
    for (int y = 0; y < got.Height(); ++y) {
      ASSERT_TRUE(std::equal(got.Row(y), got.Row(y) + got.Width(), expected.Row(y)))
          << "row " << y;
    }
  }
}

}  // namespace
}  // namespace glyph
