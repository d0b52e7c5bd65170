// Feeds arbitrary bytes to the JPEG header reader, the end-of-image check,
// the EXIF orientation reader and the reduced decoder at every reduction,
// and turns each decoded picture upright. Nothing may crash, hang or
// allocate beyond what the data can describe; a decoded picture must have
// the size its header gives, reduced, and upright its sides exchanged for
// a quarter turn. The parallel decode, in pieces small enough to meet
// many times, must give the same status and, decoded, the same pixels as
// the sequential one. The file streamed, read at offsets (its scans
// decoded in step) and as a pipe (decoded one after another into a store),
// must give that status and those pixels too; asked to show a file cut
// short, the two streamed decodes must agree on the status, the early
// end, the cut short picture and its pixels. The output surfaces need no
// bound of
// their own here: the decoder refuses a frame with more blocks than the
// data has bits, before it sizes anything.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "base/memory_surface.h"
#include "codec/byte_source.h"
#include "codec/exif_orientation.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/picture_orientation.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

struct Screen {
  int width, height;
};
constexpr Screen kScreens[] = {{0, 0}, {1, 1}, {640, 480}, {1920, 1080}};

// The rest of the input after its first bytes, in pieces as a pipe gives
// them; with offsets, also read at any offset of the whole input.
class RestOfInput final : public glyph::ByteSource {
 public:
  RestOfInput(std::span<const std::uint8_t> all, std::size_t from, bool offsets)
      : all_(all), at_(from), offsets_(offsets) {}
  Opened Open() override { return Opened::kOpen; }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    static constexpr std::size_t kPieces[] = {1, 4093, 300, 17};
    size = std::min({size, kPieces[reads_++ % std::size(kPieces)], all_.size() - at_});
    std::copy_n(all_.data() + at_, size, buffer);
    at_ += size;
    return static_cast<std::int64_t>(size);
  }
  bool ReadsAtOffsets() const override { return offsets_; }
  std::int64_t ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::size_t size) override {
    if (!offsets_) return -1;
    if (offset >= all_.size()) return 0;
    size = std::min<std::size_t>(size, all_.size() - offset);
    std::copy_n(all_.data() + offset, size, buffer);
    return static_cast<std::int64_t>(size);
  }

 private:
  std::span<const std::uint8_t> all_;
  std::size_t at_, reads_ = 0;
  bool offsets_;
};

bool SamePixels(const glyph::Surface& a, const glyph::Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  glyph::JpegHeader header;
  const bool haveHeader = glyph::ReadJpegHeader(bytes, &header);
  if (haveHeader) {
    Check(header.width >= 0 && header.width <= 65535);
    Check(header.height >= 0 && header.height <= 65535);
    Check(header.components >= 1 && header.components <= 4);
    for (const Screen& screen : kScreens) {
      const int r = glyph::ChooseJpegReduction(header.width, header.height, screen.width,
                                               screen.height);
      Check(r == 1 || ((r == 2 || r == 4 || r == 8) && CeilDiv(header.width, r) >= screen.width &&
                       CeilDiv(header.height, r) >= screen.height));
    }
  }
  glyph::JpegHasEndOfImage(bytes);
  const int orientation = glyph::ReadExifOrientation(bytes);
  Check(orientation >= 1 && orientation <= 8);
  for (int reduction : {1, 2, 4, 8}) {
    glyph::MemorySurface out;
    const glyph::JpegDecodeStatus status = glyph::DecodeJpegReduced(bytes, reduction, out);
    glyph::MemorySurface pieced;
    const glyph::JpegDecodeStatus piecedStatus =
        glyph::DecodeJpegReducedParallel(bytes, reduction, pieced, 3, 16 + size % 61);
    Check(piecedStatus == status);
    const std::size_t first = std::min<std::size_t>(size, 7);
    for (bool offsets : {true, false}) {
      RestOfInput rest(bytes, first, offsets);
      glyph::MemorySurface streamed;
      Check(glyph::DecodeJpegReducedStream(bytes.first(first), rest, size, reduction, streamed) ==
            status);
      if (status == glyph::JpegDecodeStatus::kOk) Check(SamePixels(streamed, out));
    }
    // Shown cut short when asked: read at offsets or as a pipe, the same
    // status, the same early end and the same pixels.
    glyph::MemorySurface shown[2];
    glyph::JpegDecodeStatus shownStatus[2];
    bool endedEarly[2] = {}, cutShort[2] = {};
    for (int offsets : {0, 1}) {
      RestOfInput rest(bytes, first, offsets != 0);
      shownStatus[offsets] =
          glyph::DecodeJpegReducedStream(bytes.first(first), rest, size, reduction, shown[offsets],
                                         &endedEarly[offsets], &cutShort[offsets]);
    }
    Check(shownStatus[0] == shownStatus[1]);
    Check(endedEarly[0] == endedEarly[1]);
    Check(cutShort[0] == cutShort[1]);
    if (shownStatus[0] == glyph::JpegDecodeStatus::kOk) Check(SamePixels(shown[0], shown[1]));
    if (status != glyph::JpegDecodeStatus::kOk) continue;
    Check(SamePixels(pieced, out));
    Check(haveHeader);
    Check(out.Width() == CeilDiv(header.width, reduction));
    Check(out.Height() == CeilDiv(header.height, reduction));
    glyph::MemorySurface upright;
    Check(glyph::TurnUpright(out, orientation, upright));
    const glyph::PictureSize size = glyph::UprightSize({out.Width(), out.Height()}, orientation);
    Check(upright.Width() == size.width && upright.Height() == size.height);
  }
  return 0;
}
