// The parallel reduced decoder against the sequential one: the same status
// and, when it decodes, the same pixels, byte for byte. Small pieces and
// several threads make the pieces meet (or fail to) many times even in
// small pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"
#include "unit/codec/baseline_jpeg_writer.h"

namespace glyph {

static void PrintTo(JpegDecodeStatus status, std::ostream* out) {
  static const char* const kNames[] = {"kOk", "kUnsupported", "kCorrupt", "kNoMemory"};
  *out << kNames[static_cast<int>(status)];
}

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::BaselineJpegLayout;

Bytes ReadSample(const std::string& name) {
  std::ifstream in(std::string(GLYPH_TEST_DATA_DIR) + "/jpeg/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Decoded {
  JpegDecodeStatus status;
  MemorySurface picture;
};

Decoded Sequential(const Bytes& jpeg, int reduction) {
  Decoded d;
  d.status = DecodeJpegReduced(jpeg, reduction, d.picture);
  return d;
}

// Where the two decodes first differ, or "" when they agree: same status,
// and the same pixels when the status is kOk.
std::string Difference(const Decoded& expected, const Decoded& actual) {
  if (expected.status != actual.status) {
    return "status " + ::testing::PrintToString(actual.status) + " instead of " +
           ::testing::PrintToString(expected.status);
  }
  if (expected.status != JpegDecodeStatus::kOk) return "";
  const MemorySurface& e = expected.picture;
  const MemorySurface& a = actual.picture;
  if (e.Width() != a.Width() || e.Height() != a.Height()) return "size";
  for (int y = 0; y < e.Height(); ++y) {
    for (int x = 0; x < e.Width(); ++x) {
      if (e.Row(y)[x] != a.Row(y)[x]) {
        return "pixel " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  return "";
}

struct Piecing {
  int threads;
  std::size_t chunkBytes;
};
constexpr Piecing kPiecings[] = {{2, 16}, {4, 37}, {3, 200}, {8, 1}};

struct WrittenCase {
  const char* name;
  std::vector<std::pair<int, int>> sampling;
  int width, height, quality, restartInterval;
};

const std::vector<WrittenCase>& WrittenCases() {
  static const std::vector<WrittenCase> cases = [] {
    const std::pair<const char*, std::vector<std::pair<int, int>>> layouts[] = {
        {"grey", {{1, 1}}},
        {"444", {{1, 1}, {1, 1}, {1, 1}}},
        {"422", {{2, 1}, {1, 1}, {1, 1}}},
        {"420", {{2, 2}, {1, 1}, {1, 1}}},
        {"440", {{1, 2}, {1, 1}, {1, 1}}},
        {"411", {{4, 1}, {1, 1}, {1, 1}}},
        {"ten blocks an MCU", {{4, 2}, {1, 1}, {1, 1}}},
        {"mixed chroma", {{2, 2}, {2, 1}, {1, 1}}},
    };
    struct Size {
      int width, height;
    };
    const Size sizes[] = {{1, 1}, {17, 9}, {101, 67}, {64, 48}, {203, 131}};
    const int qualities[] = {10, 75, 95, 100};
    const int intervals[] = {0, 1, 3, 1000};
    std::vector<WrittenCase> all;
    int n = 0;
    for (const auto& [name, sampling] : layouts) {
      for (int interval : intervals) {
        const Size size = sizes[n % std::size(sizes)];
        all.push_back({name, sampling, size.width, size.height, qualities[n % std::size(qualities)],
                       interval});
        // Every layout also in a picture large enough for many pieces.
        if (n % 2 == 0) {
          all.push_back(
              {name, sampling, 203, 131, qualities[(n + 1) % std::size(qualities)], interval});
        }
        ++n;
      }
    }
    return all;
  }();
  return cases;
}

std::string Describe(const WrittenCase& c) {
  return std::string(c.name) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) +
         " quality " + std::to_string(c.quality) + " restart " + std::to_string(c.restartInterval);
}

TEST(JpegParallelDecoder, WrittenPicturesMatchTheSequentialDecodeInEveryLayout) {
  std::size_t meetings = 0, pieced = 0, joined = 0;
  for (const WrittenCase& c : WrittenCases()) {
    const Bytes jpeg = testing::WriteBaselineJpeg(
        testing::MakeTestPicture(c.width, c.height, static_cast<std::uint32_t>(c.quality)),
        {c.width, c.height, c.sampling, c.quality, c.restartInterval});
    for (int reduction : {1, 2, 4, 8}) {
      const Decoded expected = Sequential(jpeg, reduction);
      ASSERT_EQ(expected.status, JpegDecodeStatus::kOk) << Describe(c);
      for (const Piecing& p : kPiecings) {
        Decoded actual;
        JpegParallelReport report;
        actual.status = DecodeJpegReducedParallel(jpeg, reduction, actual.picture, p.threads,
                                                  p.chunkBytes, &report);
        EXPECT_EQ(Difference(expected, actual), "")
            << Describe(c) << " at 1/" << reduction << " on " << p.threads << " threads, pieces of "
            << p.chunkBytes;
        // A valid scan in more than one piece always comes from the pieces.
        if (jpeg.size() > 4 * std::max<std::size_t>(p.chunkBytes, 16) + 1000) {
          EXPECT_TRUE(report.parallel) << Describe(c) << " pieces of " << p.chunkBytes;
          EXPECT_GT(report.chunks, 1u) << Describe(c);
        }
        if (report.parallel) ++pieced;
        meetings += report.meetings;
        if (report.joiningBlocks > 0) ++joined;
      }
    }
  }
  // The table reaches both ways of joining and many meetings.
  EXPECT_GT(pieced, 100u);
  EXPECT_GT(meetings, 1000u);
  EXPECT_GT(joined, 10u);
}

TEST(JpegParallelDecoder, StoredSamplesMatchTheSequentialDecode) {
  // cjpeg's files, restart markers in one of them.
  for (const char* name :
       {"rose_420.jpg", "rose_444.jpg", "rose_422.jpg", "rose_grey.jpg", "rose_420_restart.jpg",
        "rose_420_progressive.jpg", "rose_grey_progressive.jpg", "rose_cmyk.jpg"}) {
    const Bytes jpeg = ReadSample(name);
    ASSERT_FALSE(jpeg.empty()) << name;
    for (int reduction : {1, 2, 4, 8}) {
      const Decoded expected = Sequential(jpeg, reduction);
      for (const Piecing& p : kPiecings) {
        Decoded actual;
        actual.status =
            DecodeJpegReducedParallel(jpeg, reduction, actual.picture, p.threads, p.chunkBytes);
        EXPECT_EQ(Difference(expected, actual), "")
            << name << " at 1/" << reduction << " pieces of " << p.chunkBytes;
      }
    }
  }
}

// Three components of one block each (4:4:4), every block coded alike:
// the DC code "0" of a difference of dcBits bits, those bits, and the AC
// code "0" that ends the block. difference(i) gives block i's, which must
// fit dcBits; quant is the DC's quantiser.
Bytes FixedCodeBlocks(int width, int height, int dcBits, int quant,
                      const std::function<int(int)>& difference) {
  Bytes b = {0xFF, 0xD8};
  auto segment = [&](int marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    b.insert(b.end(), {0xFF, static_cast<std::uint8_t>(marker),
                       static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    b.insert(b.end(), payload.begin(), payload.end());
  };
  Bytes quantTable(65, 1);
  quantTable[0] = 0;
  quantTable[1] = static_cast<std::uint8_t>(quant);
  segment(0xDB, quantTable);
  Bytes dc(17, 0), ac(17, 0);
  ac[0] = 0x10;
  dc[1] = ac[1] = 1;
  dc.push_back(static_cast<std::uint8_t>(dcBits));
  ac.push_back(0x00);  // end of block
  segment(0xC4, dc);
  segment(0xC4, ac);
  segment(0xC0, {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                 static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3, 1,
                 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
  segment(0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});
  int byte = 0, filled = 0;
  auto put = [&](int bits, int count) {
    for (int i = count - 1; i >= 0; --i) {
      byte = byte << 1 | (bits >> i & 1);
      if (++filled == 8) {
        b.push_back(static_cast<std::uint8_t>(byte));
        if (byte == 0xFF) b.push_back(0x00);
        byte = filled = 0;
      }
    }
  };
  const int blocks = 3 * ((width + 7) / 8) * ((height + 7) / 8);
  for (int i = 0; i < blocks; ++i) {
    const int d = difference(i);
    put(0, 1);
    put(d >= 0 ? d : d + (1 << dcBits) - 1, dcBits);
    put(0, 1);
  }
  while (filled) put(1, 1);
  b.insert(b.end(), {0xFF, 0xD9});
  return b;
}

// Blocks of three bits, each component's DC a random walk kept in range.
// A decode started at a bit not a multiple of 9 from the start never falls
// into step with the true one at the same component, and one a multiple of
// 3 but not of 9 keeps ending blocks at the true bits in the wrong
// component.
Bytes ThreeBitBlocks(int width, int height, std::uint32_t seed) {
  std::mt19937 random(seed);
  int dcs[3] = {0, 0, 0};
  return FixedCodeBlocks(width, height, 1, 24, [&](int i) {
    int& value = dcs[i % 3];
    const int step = value <= -20 ? 1 : value >= 20 ? -1 : (random() & 1) ? 1 : -1;
    value += step;
    return step;
  });
}

TEST(JpegParallelDecoder, PiecesThatNeverMeetAreJoinedByDecodingOn) {
  // 79 x 60 MCUs, 42660 bits of blocks in 5333 bytes.
  const Bytes jpeg = ThreeBitBlocks(632, 480, 7);
  const Decoded expected = Sequential(jpeg, 1);
  ASSERT_EQ(expected.status, JpegDecodeStatus::kOk);
  const std::uint64_t blocks = 3 * 79 * 60;
  const std::size_t scanBytes = (blocks * 3 + 7) / 8;
  // Pieces of 16 bytes start at 128-bit steps: only every ninth falls in
  // step with the true decode at the right component. Split in two, the
  // second piece starts at bit 21336, on a block's boundary but in the
  // wrong component, and never meets the first.
  for (const Piecing& p : {Piecing{4, 16}, Piecing{2, scanBytes / 2 + 1}}) {
    for (int reduction : {1, 8}) {
      Decoded actual;
      JpegParallelReport report;
      actual.status = DecodeJpegReducedParallel(jpeg, reduction, actual.picture, p.threads,
                                                p.chunkBytes, &report);
      const Decoded sequential = Sequential(jpeg, reduction);
      EXPECT_EQ(Difference(sequential, actual), "") << "pieces of " << p.chunkBytes;
      EXPECT_TRUE(report.parallel);
      EXPECT_GT(report.joiningBlocks, 0u);
      if (p.chunkBytes == 16) {
        EXPECT_GT(report.meetings, 0u);
      } else {
        EXPECT_EQ(report.meetings, 0u);
        const std::uint64_t firstPieceBlocks = (scanBytes + 1) / 2 * 8 / 3;
        EXPECT_EQ(report.joiningBlocks, blocks - firstPieceBlocks)
            << "the second piece's blocks, all decoded on by the first";
      }
    }
  }
}

// Damaged copies of a colour picture with and without restart markers, and
// of a grey one, whose blocks all take the same tables.
std::vector<Bytes> DamagedPictures() {
  std::vector<Bytes> damaged;
  std::mt19937 random(4321);
  const std::vector<std::pair<int, int>> colour = {{2, 2}, {1, 1}, {1, 1}}, grey = {{1, 1}};
  for (const auto& [sampling, interval] : {std::pair{colour, 0}, {colour, 2}, {grey, 0}}) {
    const Bytes jpeg = testing::WriteBaselineJpeg(testing::MakeTestPicture(203, 131, 3),
                                                  {203, 131, sampling, 80, interval});
    // Cuts anywhere, the header's end included.
    for (std::size_t keep = 0; keep < jpeg.size(); keep += 1 + jpeg.size() / 150) {
      damaged.emplace_back(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep));
    }
    // Bytes changed in the compressed data: any value, a stray marker, a
    // restart marker out of turn, a stuffed 0xFF made a marker.
    const std::uint8_t markers[] = {0xFF, 0xD0, 0xD3, 0xD9, 0x00};
    for (int trial = 0; trial < 160; ++trial) {
      Bytes bad = jpeg;
      const std::size_t scan = 700;  // past the header
      const std::size_t at = scan + random() % (bad.size() - scan - 2);
      if (trial % 3 == 0) {
        bad[at] = 0xFF;
        bad[at + 1] = markers[random() % std::size(markers)];
      } else {
        for (int i = 0; i <= trial % 4; ++i) {
          bad[scan + random() % (bad.size() - scan)] = static_cast<std::uint8_t>(random());
        }
      }
      damaged.push_back(std::move(bad));
    }
    // Restart markers out of turn.
    for (std::size_t at = 700, n = 0; at + 1 < jpeg.size(); ++at) {
      if (jpeg[at] != 0xFF || (jpeg[at + 1] & 0xF8) != 0xD0 || n++ % 7) continue;
      Bytes bad = jpeg;
      bad[at + 1] = static_cast<std::uint8_t>(0xD0 | ((jpeg[at + 1] + 1 + n % 7) & 7));
      damaged.push_back(std::move(bad));
    }
    // Damage in the last pieces, where a decode taken up again after an
    // error could still make up the blocks the scan lacks: any bits, or
    // 32 one bits, which no code of the tables is.
    for (std::size_t back = 6; back < 400; back += 3) {
      Bytes bad = jpeg;
      const std::size_t at = bad.size() - back;
      if (back % 2) {
        bad[at] ^= static_cast<std::uint8_t>(1 + random() % 255);
      } else {
        bad[at] = bad[at + 2] = 0xFF;
        bad[at + 1] = bad[at + 3] = 0x00;
      }
      damaged.push_back(std::move(bad));
    }
  }
  return damaged;
}

TEST(JpegParallelDecoder, DamagedDataEndsAsTheSequentialDecodeEnds) {
  int failures = 0;
  for (const Bytes& jpeg : DamagedPictures()) {
    for (int reduction : {2, 8}) {
      const Decoded expected = Sequential(jpeg, reduction);
      if (expected.status != JpegDecodeStatus::kOk) ++failures;
      for (const Piecing& p : {Piecing{3, 16}, Piecing{5, 90}}) {
        Decoded actual;
        actual.status =
            DecodeJpegReducedParallel(jpeg, reduction, actual.picture, p.threads, p.chunkBytes);
        EXPECT_EQ(Difference(expected, actual), "")
            << jpeg.size() << " bytes at 1/" << reduction << ", pieces of " << p.chunkBytes;
      }
    }
  }
  EXPECT_GT(failures, 300) << "the damage must reach the decoder";
}

TEST(JpegParallelDecoder, ADcValueOutOfRangeIsCorruptAsInTheSequentialDecode) {
  // Each block adds 2047 to its component's DC: the 17th block of a
  // component takes it past 32767, the sequential decode's limit.
  for (int width : {8 * 16, 8 * 17, 8 * 200}) {
    const Bytes jpeg = FixedCodeBlocks(width, 8, 11, 1, [](int) { return 2047; });
    const Decoded expected = Sequential(jpeg, 8);
    Decoded actual;
    actual.status = DecodeJpegReducedParallel(jpeg, 8, actual.picture, 3, 16);
    EXPECT_EQ(Difference(expected, actual), "") << width;
    EXPECT_EQ(actual.status, width > 8 * 16 ? JpegDecodeStatus::kCorrupt : JpegDecodeStatus::kOk)
        << width;
  }
}

TEST(JpegParallelDecoder, SmallFilesAndOneThreadStaySequential) {
  const Bytes jpeg = testing::WriteBaselineJpeg(testing::MakeTestPicture(203, 131, 1),
                                                {203, 131, {{2, 2}, {1, 1}, {1, 1}}, 90, 0});
  const Decoded expected = Sequential(jpeg, 8);
  for (const Piecing& p : {Piecing{8, 0}, Piecing{1, 16}}) {
    Decoded actual;
    JpegParallelReport report;
    actual.status =
        DecodeJpegReducedParallel(jpeg, 8, actual.picture, p.threads, p.chunkBytes, &report);
    EXPECT_EQ(Difference(expected, actual), "");
    EXPECT_FALSE(report.parallel) << p.threads << " threads, pieces of " << p.chunkBytes;
  }
}

}  // namespace
}  // namespace glyph
