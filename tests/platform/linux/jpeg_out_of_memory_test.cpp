// Memory that runs out as a progressive file read at offsets is decoded:
// the decode ends in kNoMemory, as it does when the file is a pipe.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <span>
#include <vector>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLYPH_UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPH_UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace glyph::linux_host {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The rest of a file, 1500 bytes a read; with offsets, also read at any
// offset of the whole file.
class RestOfFile final : public ByteSource {
 public:
  RestOfFile(std::span<const std::uint8_t> file, std::size_t from, bool offsets)
      : file_(file), at_(from), offsets_(offsets) {}
  Opened Open() override { return Opened::kOpen; }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    const std::size_t count = std::min({size, std::size_t{1500}, file_.size() - at_});
    std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer);
    at_ += count;
    return static_cast<std::int64_t>(count);
  }
  bool ReadsAtOffsets() const override { return offsets_; }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override {
    if (!offsets_) return -1;
    if (offset >= file_.size()) return 0;
    const std::size_t count = std::min<std::size_t>(size, file_.size() - offset);
    std::copy_n(file_.begin() + static_cast<std::ptrdiff_t>(offset), count, buffer);
    return static_cast<std::int64_t>(count);
  }

 private:
  std::span<const std::uint8_t> file_;
  std::size_t at_;
  bool offsets_;
};

// Address space in use now, from /proc/self/statm.
std::uint64_t AddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * 4096;
}

// Decodes the file with 8.75 MB of address space to spare, shown when cut
// short, and exits with the status. The rows of samples of a row of MCUs
// (6 MB) and the bytes read (under 1 MB) fit; the first component's store
// of coefficients for the row (4 MB more) does not.
[[noreturn]] void DecodeWithLittleRoom(const Bytes& file, bool offsets) {
  MemorySurface out;
  RestOfFile rest(file, 4, offsets);
  const rlimit limit{AddressSpace() + (35u << 18), RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &limit);
  bool endedEarly = false, cutShort = false;
  const JpegDecodeStatus status = DecodeJpegReducedStream(std::span(file).first(4), rest,
                                                          file.size(), 1, out, &endedEarly,
                                                          &cutShort);
  std::exit(static_cast<int>(status));
}

constexpr int kNoMemory = static_cast<int>(JpegDecodeStatus::kNoMemory);

TEST(JpegOutOfMemory, AStoreThatCannotBeHadEndsTheDecode) {
#if defined(GLYPH_UNDER_ADDRESS_SANITIZER)
  GTEST_SKIP() << "AddressSanitizer's shadow memory needs more address space than any limit";
#endif
  // 65528 x 1, three components sampled 4 x 4: a row of MCUs is 2 MB of
  // samples a component, its store 4 MB; the file ends in its first scan,
  // so that a decode shown when cut short would show it.
  Bytes b = {0xFF, 0xD8};
  auto segment = [&b](int marker, const Bytes& payload) {
    const std::size_t length = payload.size() + 2;
    b.insert(b.end(), {0xFF, static_cast<std::uint8_t>(marker),
                       static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    b.insert(b.end(), payload.begin(), payload.end());
  };
  Bytes quant(65, 1);
  quant[0] = 0;
  segment(0xDB, quant);
  Bytes dc(17, 0);
  dc[1] = 1;
  dc.push_back(0x00);
  segment(0xC4, dc);
  segment(0xC2, {8, 0, 1, 0xFF, 0xF8, 3, 1, 0x44, 0, 2, 0x44, 0, 3, 0x44, 0});
  segment(0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
  b.insert(b.end(), 4000, 0x00);
  EXPECT_EXIT(DecodeWithLittleRoom(b, true), ::testing::ExitedWithCode(kNoMemory), "");
  EXPECT_EXIT(DecodeWithLittleRoom(b, false), ::testing::ExitedWithCode(kNoMemory), "");
}

}  // namespace
}  // namespace glyph::linux_host
