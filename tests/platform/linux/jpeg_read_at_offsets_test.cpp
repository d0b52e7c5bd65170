// A progressive JPEG on disk is decoded with its scans in step, each read
// where it lies in the file through a window that moves on; the same file
// given as a pipe is decoded scan after scan into a store of every block.
// Large files, whose scans are many windows long, come out the same both
// ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"
#include "platform/linux/file_byte_source.h"

namespace glyph::linux_host {
namespace {

std::filesystem::path Picture(const std::string& name) {
  return std::filesystem::path(GLYPH_LINUX_PICTURES_DIR) / name;
}

// A file read as a pipe would give it: no reading at offsets.
class AsAPipe final : public ByteSource {
 public:
  explicit AsAPipe(ByteSource& file) : file_(file) {}
  Opened Open() override { return file_.Open(); }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    return file_.Read(buffer, size);
  }

 private:
  ByteSource& file_;
};

JpegDecodeStatus DecodeFile(const std::filesystem::path& path, bool asAPipe, int reduction,
                            Surface& out) {
  FileByteSource file(path);
  if (file.Open() != ByteSource::Opened::kOpen) return JpegDecodeStatus::kCorrupt;
  AsAPipe pipe(file);
  ByteSource& rest = asAPipe ? static_cast<ByteSource&>(pipe) : file;
  const std::int64_t size = file.Size();
  return DecodeJpegReducedStream({}, rest, static_cast<std::uint64_t>(size), reduction, out);
}

TEST(JpegReadAtOffsets, LargeProgressiveFilesDecodeAsTheirPipesDo) {
  struct Case {
    const char* file;
    int reduction;
  };
  const Case cases[] = {
      {"large_progressive.jpg", 1},         {"large_progressive.jpg", 4},
      {"noisy_progressive.jpg", 2},         {"noisy_progressive.jpg", 8},
      {"large_progressive_restart.jpg", 2}, {"large_many_scans.jpg", 4},
      {"noise_progressive.jpg", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " at 1/" + std::to_string(c.reduction));
    MemorySurface inStep, stored;
    ASSERT_EQ(DecodeFile(Picture(c.file), false, c.reduction, inStep), JpegDecodeStatus::kOk);
    ASSERT_EQ(DecodeFile(Picture(c.file), true, c.reduction, stored), JpegDecodeStatus::kOk);
    ASSERT_EQ(inStep.Width(), stored.Width());
    ASSERT_EQ(inStep.Height(), stored.Height());
    for (int y = 0; y < inStep.Height(); ++y) {
      ASSERT_TRUE(std::equal(inStep.Row(y), inStep.Row(y) + inStep.Width(), stored.Row(y)))
          << "row " << y;
    }
  }
}

}  // namespace
}  // namespace glyph::linux_host
