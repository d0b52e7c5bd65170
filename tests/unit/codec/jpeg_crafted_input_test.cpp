// Hostile JPEGs made byte by byte: each is the smallest input that showed a
// fault of the decoder, or that pins a bound the decoder keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "codec/jpeg_reduced_decoder.h"
#include "base/memory_surface.h"

namespace glyph {

// Statuses by name in failure messages.
static void PrintTo(JpegDecodeStatus status, std::ostream* out) {
  static const char* const kNames[] = {"kOk", "kUnsupported", "kCorrupt", "kNoMemory"};
  *out << kNames[static_cast<int>(status)];
}

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kBaseline = 0xC0, kProgressive = 0xC2;

void Segment(Bytes& b, int marker, const Bytes& payload) {
  const std::size_t length = payload.size() + 2;
  b.insert(b.end(), {0xFF, static_cast<std::uint8_t>(marker),
                     static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
  b.insert(b.end(), payload.begin(), payload.end());
}

// AC symbols: the end of one block; in a progressive AC scan, the end of a
// run of 2^14 blocks plus the next 14 bits.
constexpr std::uint8_t kEndOfBlock = 0x00, kLongEndOfBandRun = 0xE0;

// The start of a flat grey JPEG: a quantisation table of ones, DC table 0
// whose only code "0" means a difference of 0, AC table 0 whose only code
// "0" is acSymbol, and a frame of one component per sampling byte (ids 1,
// 2, ...).
Bytes Head(int marker, int width, int height, std::initializer_list<std::uint8_t> sampling,
           std::uint8_t acSymbol = kEndOfBlock) {
  Bytes b = {0xFF, 0xD8};
  Bytes quant(65, 1);
  quant[0] = 0;
  Segment(b, 0xDB, quant);
  Bytes dc(17, 0), ac(17, 0);
  ac[0] = 0x10;
  dc[1] = ac[1] = 1;  // one code of length 1
  dc.push_back(0x00);
  ac.push_back(acSymbol);
  Segment(b, 0xC4, dc);
  Segment(b, 0xC4, ac);
  Bytes frame = {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                 static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width),
                 static_cast<std::uint8_t>(sampling.size())};
  std::uint8_t id = 1;
  for (std::uint8_t s : sampling) frame.insert(frame.end(), {id++, s, 0});
  Segment(b, marker, frame);
  return b;
}

// A scan of the given components (ids) over coefficients ss..se, then
// entropy-coded data of `zeros` zero bytes.
void ScanOf(Bytes& b, std::initializer_list<std::uint8_t> ids, int ss, int se, int ahal,
            std::size_t zeros) {
  Bytes scan = {static_cast<std::uint8_t>(ids.size())};
  for (std::uint8_t id : ids) scan.insert(scan.end(), {id, 0x00});
  scan.insert(scan.end(), {static_cast<std::uint8_t>(ss), static_cast<std::uint8_t>(se),
                           static_cast<std::uint8_t>(ahal)});
  Segment(b, 0xDA, scan);
  b.insert(b.end(), zeros, 0x00);
}

void End(Bytes& b) { b.insert(b.end(), {0xFF, 0xD9}); }

// A surface that records the largest size asked of it and grants only
// sizes up to a bound.
class BoundedSurface : public MemorySurface {
 public:
  explicit BoundedSurface(std::int64_t maxPixels) : maxPixels_(maxPixels) {}
  bool Resize(int width, int height) override {
    const std::int64_t pixels = std::int64_t{width} * height;
    largest_ = std::max(largest_, pixels);
    return pixels <= maxPixels_ && MemorySurface::Resize(width, height);
  }
  std::int64_t Largest() const { return largest_; }

 private:
  std::int64_t maxPixels_;
  std::int64_t largest_ = 0;
};

TEST(JpegCraftedInput, TheFlatGreyBuilderMakesAValidJpeg) {
  // 16 x 8 grey: two blocks of two bits each.
  Bytes jpeg = Head(kBaseline, 16, 8, {0x11});
  ScanOf(jpeg, {1}, 0, 63, 0, 1);
  End(jpeg);
  MemorySurface out;
  ASSERT_EQ(DecodeJpegReduced(jpeg, 1, out), JpegDecodeStatus::kOk);
  ASSERT_EQ(out.Width(), 16);
  EXPECT_EQ(out.ColourAt(15, 7), 0x808080);
}

TEST(JpegCraftedInput, SamplingRatiosOfThreeAreUnsupportedAtEveryReduction) {
  // Luma sampled 3 x 1 or 1 x 3 against chroma 1 x 1: the chroma blocks
  // would need a transform three times as wide as a luma block's.
  for (std::uint8_t luma : {0x31, 0x13}) {
    Bytes jpeg = Head(kBaseline, 19, 13, {luma, 0x11, 0x11});
    ScanOf(jpeg, {1, 2, 3}, 0, 63, 0, 64);
    End(jpeg);
    for (int r : {1, 2, 4, 8}) {
      MemorySurface out;
      EXPECT_EQ(DecodeJpegReduced(jpeg, r, out), JpegDecodeStatus::kUnsupported)
          << "sampling " << int{luma} << " at 1/" << r;
    }
  }
}

TEST(JpegCraftedInput, SizeBeyondWhatTheDataCanHoldIsCorruptBeforeAnyAllocation) {
  // 65535 x 65535 from 64 bytes of coded data: far fewer bits than blocks.
  for (int marker : {kBaseline, kProgressive}) {
    Bytes jpeg = Head(marker, 65535, 65535, {0x22, 0x11, 0x11});
    ScanOf(jpeg, {1, 2, 3}, 0, marker == kBaseline ? 63 : 0, 0, 64);
    End(jpeg);
    for (int r : {1, 8}) {
      BoundedSurface out(1 << 20);
      EXPECT_EQ(DecodeJpegReduced(jpeg, r, out), JpegDecodeStatus::kCorrupt)
          << "marker " << marker << " at 1/" << r;
      EXPECT_EQ(out.Largest(), 0) << "marker " << marker << " at 1/" << r;
    }
  }
}

TEST(JpegCraftedInput, OneBitPerBlockIsEnoughForAProgressiveDcScan) {
  // 32768 x 8 grey: 4096 blocks in 512 bytes of DC codes and no AC scan,
  // in a file of fewer than two bits per block.
  Bytes jpeg = Head(kProgressive, 32768, 8, {0x11});
  ScanOf(jpeg, {1}, 0, 0, 0, 512);
  End(jpeg);
  ASSERT_LT(jpeg.size() * 8, 2 * 4096u);
  MemorySurface out;
  ASSERT_EQ(DecodeJpegReduced(jpeg, 8, out), JpegDecodeStatus::kOk);
  EXPECT_EQ(out.Width(), 4096);
  EXPECT_EQ(out.ColourAt(4095, 0), 0x808080);
}

TEST(JpegCraftedInput, ProgressiveScanBeforeTheFirstDcScanIsCorrupt) {
  // End-of-band runs let an AC scan pass over thousands of blocks in a few
  // bytes, so the DC scan is what makes the data cover the picture.
  struct Case {
    const char* name;
    int ss, se, ahal;
  } cases[] = {
      {"AC first", 1, 63, 0x00},
      {"DC refinement", 0, 0, 0x10},
  };
  for (const Case& c : cases) {
    Bytes jpeg = Head(kProgressive, 64, 64, {0x11});
    ScanOf(jpeg, {1}, c.ss, c.se, c.ahal, 16);
    ScanOf(jpeg, {1}, 0, 0, 0x00, 16);
    End(jpeg);
    MemorySurface out;
    EXPECT_EQ(DecodeJpegReduced(jpeg, 1, out), JpegDecodeStatus::kCorrupt) << c.name;
  }
}

TEST(JpegCraftedInput, ScansAreBoundedByTheFileSizeNotByTheirCount) {
  // 1024 x 1024 grey: 16384 blocks. A DC scan takes a bit for each; an AC
  // scan passes over all of them in one 15-bit end-of-band run.
  struct ScanHeader {
    int ss, se, ahal;
  };
  const std::vector<ScanHeader> usual = {{0, 0, 0x01},  {1, 5, 0x02},  {6, 63, 0x02},
                                         {1, 63, 0x21}, {0, 0, 0x10}, {1, 63, 0x10}};
  std::vector<ScanHeader> repeated = {{0, 0, 0x00}, {1, 63, 0x00}};
  repeated.insert(repeated.end(), 100, {1, 63, 0x10});
  const struct {
    const char* name;
    const std::vector<ScanHeader>& scans;
    JpegDecodeStatus expected;
  } cases[] = {
      {"the usual scans of a grey picture", usual, JpegDecodeStatus::kOk},
      {"the same refinement a hundred times", repeated, JpegDecodeStatus::kUnsupported},
  };
  for (const auto& c : cases) {
    Bytes jpeg = Head(kProgressive, 1024, 1024, {0x11}, kLongEndOfBandRun);
    for (const ScanHeader& scan : c.scans) {
      ScanOf(jpeg, {1}, scan.ss, scan.se, scan.ahal, scan.ss == 0 ? 2048 : 2);
    }
    End(jpeg);
    MemorySurface out;
    EXPECT_EQ(DecodeJpegReduced(jpeg, 8, out), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace glyph
