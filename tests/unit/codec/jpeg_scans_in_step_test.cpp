// A buffered JPEG (progressive, or sequential in several scans) whose file
// can be read at offsets is decoded with all its scans in step, a row of
// MCUs at a time; one read as a pipe is decoded scan after scan into a
// store of every block. The two must agree on every file, whole, cut short
// or damaged: the same status, the same early end, the same pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"
#include "support/jpeg_writer.h"
#include "support/rest_of_file.h"

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;
using glyph::testing::JpegWriter;
using glyph::testing::RestOfFile;

Bytes ReadSample(const std::string& name) {
  std::ifstream in(std::string(GLYPH_TEST_DATA_DIR) + "/jpeg/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Outcome {
  JpegDecodeStatus status = JpegDecodeStatus::kOk;
  bool endedEarly = false, cutShort = false;
  MemorySurface pixels;
};

// The file streamed, its scans in step (offsets) or into the store.
void DecodeStreamed(const Bytes& file, int reduction, bool offsets, bool showCutShort,
                    Outcome* out) {
  const std::span<const std::uint8_t> all(file);
  const std::size_t first = std::min<std::size_t>(4, all.size());
  RestOfFile rest(all, first, offsets);
  out->status = DecodeJpegReducedStream(all.first(first), rest, file.size(), reduction, out->pixels,
                                        &out->endedEarly, showCutShort ? &out->cutShort : nullptr);
}

void ExpectSamePixels(const Surface& got, const Surface& expected) {
  ASSERT_EQ(got.Width(), expected.Width());
  ASSERT_EQ(got.Height(), expected.Height());
  for (int y = 0; y < got.Height(); ++y) {
    ASSERT_TRUE(std::equal(got.Row(y), got.Row(y) + got.Width(), expected.Row(y))) << "row " << y;
  }
}

// Both ways of streaming the file, and the file held whole against the
// store, which has no early end to show.
void ExpectTheWaysAgree(const Bytes& file, int reduction) {
  for (bool show : {true, false}) {
    SCOPED_TRACE(show ? "shown when cut short" : "failing when cut short");
    Outcome store, inStep;
    DecodeStreamed(file, reduction, false, show, &store);
    DecodeStreamed(file, reduction, true, show, &inStep);
    ASSERT_EQ(inStep.status, store.status);
    EXPECT_EQ(inStep.endedEarly, store.endedEarly);
    EXPECT_EQ(inStep.cutShort, store.cutShort);
    if (store.status == JpegDecodeStatus::kOk) ExpectSamePixels(inStep.pixels, store.pixels);
    if (show) continue;
    MemorySurface whole;
    ASSERT_EQ(DecodeJpegReduced(file, reduction, whole), store.status);
    if (store.status == JpegDecodeStatus::kOk) ExpectSamePixels(whole, store.pixels);
  }
}

const char* const kBufferedSamples[] = {
    "rose_420_progressive.jpg",         "rose_grey_progressive.jpg", "rose_420_scans.jpg",
    "rose_420_progressive_restart.jpg", "rose_420_many_scans.jpg",
};

TEST(JpegScansInStep, WholeFilesDecodeAsTheStoreDecodesThem) {
  for (const char* name : kBufferedSamples) {
    const Bytes jpeg = ReadSample(name);
    ASSERT_FALSE(jpeg.empty()) << name;
    for (int r : {1, 2, 4, 8}) {
      SCOPED_TRACE(std::string(name) + " at 1/" + std::to_string(r));
      ExpectTheWaysAgree(jpeg, r);
    }
  }
}

TEST(JpegScansInStep, FilesCutShortDecodeAsTheStoreDecodesThem) {
  for (const char* name : kBufferedSamples) {
    const Bytes jpeg = ReadSample(name);
    ASSERT_FALSE(jpeg.empty()) << name;
    for (std::size_t keep = 0; keep < jpeg.size(); keep += 11) {
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(keep));
      ExpectTheWaysAgree(Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep)), 2);
    }
  }
}

// Damage inside a scan stops that scan where its data fails: what the
// scans after it would add is left out, whichever way the scans are read.
TEST(JpegScansInStep, DamagedFilesDecodeAsTheStoreDecodesThem) {
  for (const char* name : kBufferedSamples) {
    const Bytes jpeg = ReadSample(name);
    ASSERT_FALSE(jpeg.empty()) << name;
    for (std::size_t at = 200; at + 2 < jpeg.size(); at += 31) {
      for (std::uint8_t value : {std::uint8_t{0x00}, std::uint8_t{0xFF}, std::uint8_t{0x5A}}) {
        SCOPED_TRACE(std::string(name) + " byte " + std::to_string(at) + " set to " +
                     std::to_string(value));
        Bytes damaged = jpeg;
        damaged[at] = value;
        ExpectTheWaysAgree(damaged, 4);
      }
    }
  }
}

// Fill bytes may stand before any marker. A run of them before a restart
// marker, longer than the window a scan is read through, is read whole.
TEST(JpegScansInStep, ALongRunOfFillBytesBeforeARestartMarkerIsReadThrough) {
  Bytes jpeg = ReadSample("rose_420_progressive_restart.jpg");
  ASSERT_FALSE(jpeg.empty());
  const Bytes rst = {0xFF, 0xD3};
  const auto marker = std::search(jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2),
                                  jpeg.end(), rst.begin(), rst.end());
  ASSERT_NE(marker, jpeg.end());
  jpeg.insert(marker, 40000, 0xFF);
  for (int r : {1, 8}) {
    SCOPED_TRACE("at 1/" + std::to_string(r));
    Outcome inStep;
    DecodeStreamed(jpeg, r, true, false, &inStep);
    ASSERT_EQ(inStep.status, JpegDecodeStatus::kOk);
    ExpectTheWaysAgree(jpeg, r);
  }
}

// A sequential JPEG of three components sampled 4 x 4, 256 x 32: its DC
// table's one code "0" is a difference of 0 and its AC table's one code
// "0" is a coefficient of 13 bits (run 0), so that a block of zero bytes
// codes 63 coefficients in 883 bits. Component 1 comes in a scan of its
// own, then components 2 and 3 in one interleaved scan, whose MCUs of 32
// blocks take 3532 bytes each: more than any one block takes.
Bytes LongMcus() {
  JpegWriter b;
  b.FlatQuantTable();
  b.OneCodeTable(0, 0x00);
  b.OneCodeTable(1, 0x0D);
  b.Segment(0xC0, {8, 0, 32, 1, 0, 3, 1, 0x44, 0, 2, 0x44, 0, 3, 0x44, 0});
  constexpr std::size_t kBlockBits = 1 + 63 * 14;
  b.Segment(0xDA, {1, 1, 0x00, 0, 63, 0});
  b.Append((128 * kBlockBits + 7) / 8, 0x00);
  b.Segment(0xDA, {2, 2, 0x00, 3, 0x00, 0, 63, 0});
  b.Append((8 * 32 * kBlockBits + 7) / 8, 0x00);
  return b.End();
}

// A scan is read through a window that keeps some bytes ahead of each MCU;
// an interleaved MCU may take many times what one block takes.
TEST(JpegScansInStep, AnMcuLongerThanTheBytesKeptAheadIsReadWhole) {
  const Bytes jpeg = LongMcus();
  for (int r : {1, 8}) {
    SCOPED_TRACE("at 1/" + std::to_string(r));
    MemorySurface whole;
    ASSERT_EQ(DecodeJpegReduced(jpeg, r, whole), JpegDecodeStatus::kOk);
    ExpectTheWaysAgree(jpeg, r);
  }
}

// A progressive JPEG of three components sampled 1 x 1, 1024 x 16, whose
// one DC code "0" is a difference of 0: the scans given as component ids
// and the bytes of zeros that follow each header.
Bytes FlatProgressive(const std::vector<std::pair<Bytes, std::size_t>>& scans) {
  JpegWriter b;
  b.FlatQuantTable();
  b.OneCodeTable(0, 0x00);
  b.Segment(0xC2, {8, 0, 16, 4, 0, 3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
  for (const auto& [ids, zeros] : scans) {
    Bytes header = {static_cast<std::uint8_t>(ids.size())};
    for (std::uint8_t id : ids) header.insert(header.end(), {id, 0x00});
    header.insert(header.end(), {0, 0, 0});
    b.Segment(0xDA, header);
    b.Append(zeros, 0x00);
  }
  return b.End();
}

// A picture shown from the scans before the one that failed needs every
// component among them, as the scans after it count for nothing.
TEST(JpegScansInStep, AComponentFirstCarriedAfterTheFailingScanLeavesNothingToShow) {
  // The luma's DC scan, 3000 bytes long so that a pipe's reads have found
  // the file's end by the time it is read; the luma's again, without its
  // 256 bits; then the chroma's, and with enough luma scans after it the
  // scans go on into the store.
  std::vector<std::pair<Bytes, std::size_t>> few = {{{1}, 3000}, {{1}, 0}, {{2, 3}, 64}};
  std::vector<std::pair<Bytes, std::size_t>> many = few;
  many.insert(many.end(), 70, {{1}, 32});
  for (const auto* scans : {&few, &many}) {
    SCOPED_TRACE(std::to_string(scans->size()) + " scans");
    const Bytes jpeg = FlatProgressive(*scans);
    Outcome store;
    DecodeStreamed(jpeg, 1, false, true, &store);
    ASSERT_EQ(store.status, JpegDecodeStatus::kCorrupt);
    ASSERT_TRUE(store.endedEarly);
    ExpectTheWaysAgree(jpeg, 1);
  }
}

// A progressive grey JPEG, 2048 x 2048, whose DC scan of zero bytes
// leaves every block flat and whose AC scan, in restart intervals of 32767
// blocks, passes over each interval in one run of ends of band ("0" and 14
// bits). A run of `fill` fill bytes stands before the first restart marker.
Bytes EndOfBandRunsBeforeFill(std::size_t fill) {
  JpegWriter b;
  b.FlatQuantTable();
  b.OneCodeTable(0, 0x00);
  b.OneCodeTable(1, 0xE0);
  b.Segment(0xC2, {8, 0x08, 0x00, 0x08, 0x00, 1, 1, 0x11, 0});
  b.Segment(0xDA, {1, 1, 0x00, 0, 0, 0});
  b.Append(65536 / 8, 0x00);
  b.Segment(0xDD, {0x7F, 0xFF});
  b.Segment(0xDA, {1, 1, 0x00, 1, 63, 0});
  const Bytes run = {0x7F, 0xFF, 0x00};  // 32767 blocks, stuffed
  b.Append(run);
  b.Append(fill, 0xFF);
  b.Append({0xFF, 0xD0});
  b.Append(run);
  b.Append({0xFF, 0xD1});
  b.Append(run);
  b.Append(8192, 0x00);
  return b.End();
}

// A file's reads at offsets, counted.
class CountedReads final : public ByteSource {
 public:
  explicit CountedReads(ByteSource& file) : file_(file) {}
  Opened Open() override { return file_.Open(); }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    return file_.Read(buffer, size);
  }
  bool ReadsAtOffsets() const override { return true; }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override {
    ++readsAt;
    return file_.ReadAt(offset, buffer, size);
  }
  std::size_t readsAt = 0;

 private:
  ByteSource& file_;
};

// The blocks of a run of ends of band take no bytes: the reader stays
// before the fill bytes for the whole interval, 32767 blocks. The window
// it reads through takes the 16 MB run in a few reads and looks through it
// once, not again before every block (which would take minutes).
TEST(JpegScansInStep, FillBytesAheadOfManyEmptyBlocksAreReadAndLookedThroughOnce) {
  const Bytes jpeg = EndOfBandRunsBeforeFill(std::size_t{16} << 20);
  RestOfFile file(jpeg, 4, true);
  CountedReads rest(file);
  MemorySurface out;
  ASSERT_EQ(DecodeJpegReducedStream(std::span(jpeg).first(4), rest, jpeg.size(), 8, out),
            JpegDecodeStatus::kOk);
  EXPECT_EQ(out.ColourAt(255, 255), 0x808080u);
  EXPECT_LT(rest.readsAt, 100u);
}

// A progressive grey JPEG, 64 x 8, a restart marker after each of its 8
// blocks in its AC scan, whose AC table's one code "0" is a coefficient of
// 13 bits (run 0): a block of zero bytes codes 63 of them in 111 bytes.
// `fill` fill bytes stand before the first restart marker.
Bytes DenseBlocksAfterFill(std::size_t fill) {
  JpegWriter b;
  b.FlatQuantTable();
  b.OneCodeTable(0, 0x00);
  b.OneCodeTable(1, 0x0D);
  b.Segment(0xC2, {8, 0, 8, 0, 64, 1, 1, 0x11, 0});
  b.Segment(0xDA, {1, 1, 0x00, 0, 0, 0});
  b.Append(1, 0x00);
  b.Segment(0xDD, {0, 1});
  b.Segment(0xDA, {1, 1, 0x00, 1, 63, 0});
  for (int block = 0; block < 8; ++block) {
    if (block > 0) {
      if (block == 1) b.Append(fill, 0xFF);
      b.Append({0xFF, static_cast<std::uint8_t>(0xD0 + block - 1)});
    }
    b.Append((63 * 14 + 7) / 8, 0x00);
  }
  return b.End();
}

// The bytes a reader needs for an MCU lie past the fill bytes and the
// restart marker before it, however near the window's end they run.
TEST(JpegScansInStep, TheBlockAfterALongRunOfFillBytesIsReadWhole) {
  // The first window, 16 KB, holds the run and its marker, not the block.
  const Bytes jpeg = DenseBlocksAfterFill(16200);
  MemorySurface whole;
  ASSERT_EQ(DecodeJpegReduced(jpeg, 1, whole), JpegDecodeStatus::kOk);
  ExpectTheWaysAgree(jpeg, 1);
}

}  // namespace
}  // namespace glyph
