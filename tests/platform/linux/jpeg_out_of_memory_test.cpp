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
#include "support/jpeg_writer.h"
#include "support/rest_of_file.h"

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
using glyph::testing::RestOfFile;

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
  glyph::testing::JpegWriter writer;
  writer.FlatQuantTable();
  writer.OneCodeTable(0, 0x00);
  writer.Segment(0xC2, {8, 0, 1, 0xFF, 0xF8, 3, 1, 0x44, 0, 2, 0x44, 0, 3, 0x44, 0});
  writer.Segment(0xDA, {3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 0, 0});
  writer.Append(4000, 0x00);
  const Bytes b = writer.Cut();
  EXPECT_EXIT(DecodeWithLittleRoom(b, true), ::testing::ExitedWithCode(kNoMemory), "");
  EXPECT_EXIT(DecodeWithLittleRoom(b, false), ::testing::ExitedWithCode(kNoMemory), "");
}

}  // namespace
}  // namespace glyph::linux_host
