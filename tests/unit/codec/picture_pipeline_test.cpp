#include "codec/picture_pipeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/memory_surface.h"

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadData(const std::string& name) {
  std::ifstream in(std::string(GLYPH_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A source that gives its bytes in small pieces, may say a size other than
// its length, and may fail to open or fail after some bytes.
class FakeSource final : public ByteSource {
 public:
  explicit FakeSource(Bytes bytes) : bytes_(std::move(bytes)) {}
  Opened opened = Opened::kOpen;
  std::int64_t size = -2;  // -2: the true length
  std::int64_t failAfter = -1;  // a read error once this many bytes are given
  std::size_t piece = 7;

  Opened Open() override { return opened; }
  std::int64_t Size() override {
    return size == -2 ? static_cast<std::int64_t>(bytes_.size()) : size;
  }
  std::int64_t Read(std::uint8_t* buffer, std::size_t n) override {
    if (failAfter >= 0 && at_ >= static_cast<std::size_t>(failAfter)) return -1;
    n = std::min({n, piece, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return static_cast<std::int64_t>(n);
  }

 private:
  Bytes bytes_;
  std::size_t at_ = 0;
};

// A platform decoder that records what it was asked and answers as told:
// a solid 3 x 2 picture of natural size 30 x 20.
class FakeDecoder final : public PictureDecoder {
 public:
  bool succeed = true;
  bool takesJpeg = false;
  int calls = 0;
  PictureKind kind = PictureKind::kUnknown;
  int coverWidth = -1, coverHeight = -1;
  mutable bool askedProgressive = false;
  mutable PictureSize askedNatural;

  bool Decode(PictureKind k, std::span<const std::uint8_t>, int cw, int ch, Surface& target,
              PictureSize* natural, std::string* reason) override {
    ++calls;
    kind = k;
    coverWidth = cw;
    coverHeight = ch;
    if (!succeed) {
      *reason = "not a GIF the decoder can read";
      return false;
    }
    target.Resize(3, 2);
    target.Clear(MakeColour(10, 20, 30));
    *natural = {30, 20};
    return true;
  }
  bool TakesJpeg(bool progressive, PictureSize natural, int, int) const override {
    askedProgressive = progressive;
    askedNatural = natural;
    return takesJpeg;
  }
};

class PicturePipelineTest : public ::testing::Test {
 protected:
  FakeDecoder decoder;
  PicturePipeline pipeline{decoder};
  MemorySurface target;
};

TEST_F(PicturePipelineTest, ReadFailuresSayWhy) {
  const Bytes gif = ReadData("pictures/quadrants.gif");
  ASSERT_FALSE(gif.empty());
  struct Case {
    const char* name;
    ByteSource::Opened opened;
    std::int64_t size, failAfter;
    Bytes bytes;
    PictureFailure failure;
    const char* reason;
  } cases[] = {
      {"missing", ByteSource::Opened::kMissing, -2, -1, gif, PictureFailure::kMissing,
       "no such file"},
      {"folder", ByteSource::Opened::kUnreadable, -2, -1, gif, PictureFailure::kUnreadable,
       "cannot be read"},
      {"read error midway", ByteSource::Opened::kOpen, -2, 20, gif, PictureFailure::kUnreadable,
       "cannot be read"},
      {"empty", ByteSource::Opened::kOpen, -2, -1, {}, PictureFailure::kNotAPicture,
       "empty file"},
      {"said to be over the cap", ByteSource::Opened::kOpen, 2000, -1, gif,
       PictureFailure::kTooLarge, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSource source(c.bytes);
    source.opened = c.opened;
    source.size = c.size;
    source.failAfter = c.failAfter;
    PicturePipeline capped(decoder, {.maxFileBytes = 1000});
    const PictureResult result = capped.Load(source, 0, 0, target);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(result.reason, c.reason);
  }
  EXPECT_EQ(decoder.calls, 0);
}

TEST_F(PicturePipelineTest, TheCapCountsTheBytesReadNotTheSizeSaid) {
  Bytes bytes = ReadData("pictures/quadrants.gif");
  const std::size_t cap = bytes.size();
  for (std::int64_t said : {std::int64_t{-1}, std::int64_t{10}}) {
    SCOPED_TRACE(said);
    PicturePipeline capped(decoder, {.maxFileBytes = cap});
    FakeSource exact(bytes);
    exact.size = said;
    EXPECT_TRUE(capped.Load(exact, 0, 0, target));  // exactly at the cap
    Bytes longer = bytes;
    longer.push_back(0);
    FakeSource over(longer);
    over.size = said;
    EXPECT_EQ(capped.Load(over, 0, 0, target).failure, PictureFailure::kTooLarge);
  }
}

TEST_F(PicturePipelineTest, ContentDecidesBeforeAnyDecoderSeesTheFile) {
  const Bytes gif = ReadData("pictures/quadrants.gif");
  const Bytes jpeg = ReadData("jpeg/rose_420.jpg");
  const struct {
    const char* name;
    Bytes bytes;
    PictureFailure failure;
  } cases[] = {
      {"garbage", Bytes(300, 0x5A), PictureFailure::kNotAPicture},
      {"png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
       PictureFailure::kNotAPicture},
      {"cut gif", Bytes(gif.begin(), gif.end() - 6), PictureFailure::kTruncated},
      {"cut jpeg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
       PictureFailure::kTruncated},
  };
  for (const auto& c : cases) {
    const PictureResult result = pipeline.Decode(c.bytes, 0, 0, target);
    EXPECT_EQ(result.failure, c.failure) << c.name;
    EXPECT_EQ(result.reason, PictureFailureText(c.failure)) << c.name;
  }
  EXPECT_EQ(decoder.calls, 0);
}

TEST_F(PicturePipelineTest, OtherKindsGoToThePlatformWithTheAskedCover) {
  const Bytes gif = ReadData("pictures/quadrants.gif");
  const PictureResult result = pipeline.Decode(gif, 40, 30, target);
  ASSERT_TRUE(result);
  EXPECT_EQ(decoder.kind, PictureKind::kGif);
  EXPECT_EQ(decoder.coverWidth, 40);
  EXPECT_EQ(decoder.coverHeight, 30);
  EXPECT_EQ(result.kind, PictureKind::kGif);
  EXPECT_EQ(result.natural.width, 30);
  EXPECT_EQ(result.natural.height, 20);
  EXPECT_EQ(result.orientation, 1);
  // Half a cover is no cover.
  ASSERT_TRUE(pipeline.Decode(gif, 40, 0, target));
  EXPECT_EQ(decoder.coverWidth, 0);
  EXPECT_EQ(decoder.coverHeight, 0);
}

TEST_F(PicturePipelineTest, DecoderReasonReachesTheResult) {
  decoder.succeed = false;
  const PictureResult result = pipeline.Decode(ReadData("pictures/quadrants.gif"), 0, 0, target);
  EXPECT_EQ(result.failure, PictureFailure::kUndecodable);
  EXPECT_EQ(result.reason, "not a GIF the decoder can read");
}

TEST_F(PicturePipelineTest, LargeJpegIsReducedInTheDctUnlessThePlatformTakesIt) {
  const Bytes jpeg = ReadData("jpeg/rose_420_progressive.jpg");  // 101 x 67
  PictureResult result = pipeline.Decode(jpeg, 40, 30, target);
  ASSERT_TRUE(result);
  EXPECT_EQ(decoder.calls, 0);
  EXPECT_TRUE(decoder.askedProgressive);
  EXPECT_EQ(decoder.askedNatural.width, 101);
  EXPECT_EQ(decoder.askedNatural.height, 67);
  EXPECT_EQ(result.natural.width, 101);
  EXPECT_EQ(target.Width(), 51);
  EXPECT_EQ(target.Height(), 34);

  decoder.takesJpeg = true;
  ASSERT_TRUE(pipeline.Decode(jpeg, 40, 30, target));
  EXPECT_EQ(decoder.calls, 1);
  EXPECT_EQ(decoder.kind, PictureKind::kJpeg);
  EXPECT_EQ(decoder.coverWidth, 40);
}

TEST_F(PicturePipelineTest, JpegsTheReducedDecoderCannotServeGoToThePlatform) {
  const struct {
    const char* name;
    int coverWidth, coverHeight;
  } cases[] = {
      {"jpeg/rose_420.jpg", 0, 0},     // natural size asked
      {"jpeg/rose_420.jpg", 60, 40},   // halving would not cover
      {"jpeg/rose_cmyk.jpg", 40, 30},  // a kind it does not decode
  };
  for (const auto& c : cases) {
    decoder.calls = 0;
    ASSERT_TRUE(pipeline.Decode(ReadData(c.name), c.coverWidth, c.coverHeight, target)) << c.name;
    EXPECT_EQ(decoder.calls, 1) << c.name;
    EXPECT_EQ(decoder.kind, PictureKind::kJpeg) << c.name;
  }
}

// A 2 x 1 bitmap: a red and a blue pixel.
Bytes TinyBitmap() {
  Bytes b(62, 0);
  const std::uint8_t header[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0,
                                 0,   0,   2,  0, 0, 0, 1, 0, 0, 0, 1,  0, 24, 0};
  std::copy(std::begin(header), std::end(header), b.begin());
  const std::uint8_t pixels[] = {0, 0, 255, 255, 0, 0};
  std::copy(std::begin(pixels), std::end(pixels), b.begin() + 54);
  return b;
}

TEST_F(PicturePipelineTest, BitmapsAreReadByThePortableReaderUnlessTurnedOff) {
  const PictureResult result = pipeline.Decode(TinyBitmap(), 0, 0, target);
  ASSERT_TRUE(result);
  EXPECT_EQ(decoder.calls, 0);
  EXPECT_EQ(result.kind, PictureKind::kBitmap);
  EXPECT_EQ(result.natural.width, 2);
  ASSERT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Row(0)[0], 0xFF0000u);
  EXPECT_EQ(target.Row(0)[1], 0x0000FFu);

  PicturePipeline system(decoder, {.ownBitmapReader = false});
  ASSERT_TRUE(system.Decode(TinyBitmap(), 0, 0, target));
  EXPECT_EQ(decoder.calls, 1);
  EXPECT_EQ(decoder.kind, PictureKind::kBitmap);
}

TEST_F(PicturePipelineTest, BitmapReaderFailuresSayWhy) {
  Bytes embedded = TinyBitmap();
  embedded[30] = 4;  // an embedded JPEG
  EXPECT_EQ(pipeline.Decode(embedded, 0, 0, target).failure, PictureFailure::kUndecodable);
  Bytes huge = TinyBitmap();
  huge[30] = 1;  // RLE8, 8 bits, 2^20 x 2^20 pixels in a few bytes
  huge[28] = 8;
  huge[20] = huge[24] = 0x10;
  const PictureResult result = pipeline.Decode(huge, 0, 0, target);
  EXPECT_EQ(result.failure, PictureFailure::kTooLarge);
  EXPECT_EQ(result.reason, "too large");
}

TEST_F(PicturePipelineTest, ReadsFromAStream) {
  const Bytes gif = ReadData("pictures/quadrants.gif");
  std::istringstream in(std::string(gif.begin(), gif.end()));
  ASSERT_TRUE(pipeline.Load(in, 0, 0, target));
  EXPECT_EQ(decoder.kind, PictureKind::kGif);
  std::istringstream failed;
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(pipeline.Load(failed, 0, 0, target).failure, PictureFailure::kUnreadable);
}

}  // namespace
}  // namespace glyph
