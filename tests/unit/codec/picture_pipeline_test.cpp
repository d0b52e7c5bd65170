/*
 * Tests how a picture's bytes become pixels: the pipeline judges their kind and completeness, then
 * decodes them itself or hands them to the platform's decoder. Fake sources feed it bytes in
 * pieces with chosen sizes and failures, and fake decoders record what reaches them and answer as
 * set, so a test sees both the route taken and the result. The first fixture covers decoders given
 * the whole file, the second a decoder that gets a JPEG's start and reads the rest from the source
 * itself. A fake's counts last for a whole test, so loops that compare a count case by case reset
 * it first.
 */
#include "codec/picture_pipeline.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "codec/jpeg_reduced_decoder.h"

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives no bytes rather than an error, so a missing sample shows only
// in the checks that follow. The stream is binary and read through its buffer, which keeps every
// byte, white space included.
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
  // Short reads make the caller loop until it is given 0. A file of 300000 bytes takes at least
  // 42858 reads at this size, so most tests of long files raise it.
  std::size_t piece = 7;

  Opened Open() override { return opened; }
  std::int64_t Size() override {
    return size == -2 ? static_cast<std::int64_t>(bytes_.size()) : size;
  }
  std::int64_t Read(std::uint8_t* buffer, std::size_t n) override {
    // The mark is checked before a read and does not shorten it, so the bytes given can run past
    // it: with failAfter 20 and pieces of 7, the reads at 0, 7 and 14 give 21 bytes and the next
    // one returns -1.
    if (failAfter >= 0 && at_ >= static_cast<std::size_t>(failAfter)) return -1;
    // at_ never passes the length, so the unsigned subtraction cannot wrap. At the end it gives 0,
    // which goes back to the caller as the end of the file.
    n = std::min({n, piece, bytes_.size() - at_});
    if (n > 0) std::memcpy(buffer, bytes_.data() + at_, n);  // an empty file has no data()
    at_ += n;
    return static_cast<std::int64_t>(n);
  }
  // Counts what was handed out, so a test can tell a source read to its end from one left partway.
  std::size_t Given() const { return at_; }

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
  // TakesJpeg is const, so what it records has to be mutable.
  mutable bool askedProgressive = false;
  mutable PictureSize askedNatural;
  mutable std::int64_t askedBytes = 0;

  // The natural size written, 30 x 20, differs from the target's 3 x 2, so a result that mixes up
  // the two shows. When told to fail, it writes the reason and leaves the target and the natural
  // size alone.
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
  bool TakesJpeg(bool progressive, PictureSize natural, std::int64_t fileBytes, int,
                 int) const override {
    askedProgressive = progressive;
    askedNatural = natural;
    askedBytes = fileBytes;
    return takesJpeg;
  }
};

class PicturePipelineTest : public ::testing::Test {
 protected:
  // The pipeline works on this very decoder, not on a copy: tests change its answers after the
  // pipeline is built and read its records afterwards. It is declared first so that it is built
  // before the pipeline and outlives it.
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
    // The low cap is there for the last case, whose said size of 2000 is over it.
    PicturePipeline capped(decoder, {.maxFileBytes = 1000});
    const PictureResult result = capped.Load(source, 0, 0, target);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(result.reason, c.reason);
  }
  // Each pipeline in the loop shares the fixture's decoder, so this one check covers all the
  // cases.
  EXPECT_EQ(decoder.calls, 0);
}

TEST_F(PicturePipelineTest, TheCapCountsTheBytesReadNotTheSizeSaid) {
  Bytes bytes = ReadData("pictures/quadrants.gif");
  // With the cap at the file's own length, a single byte more is over it. Neither said size is
  // over the cap by itself unless the sample is shorter than 10 bytes, so the refusal has to come
  // from counting.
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
      {"png signature bent", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\r', 0, 0, 0, 13},
       PictureFailure::kNotAPicture},
      {"cut png", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13},
       PictureFailure::kTruncated},
      {"cut gif", Bytes(gif.begin(), gif.end() - 6), PictureFailure::kTruncated},
      {"cut jpeg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2), PictureFailure::kTruncated},
  };
  for (const auto& c : cases) {
    const PictureResult result = pipeline.Decode(c.bytes, 0, 0, target);
    EXPECT_EQ(result.failure, c.failure) << c.name;
    // No decoder was asked, so there is no reason of its own to pass on and the result carries the
    // general text for its failure.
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
  // The natural size is the one the decoder wrote, not the size of the 3 x 2 pixels it left in the
  // target.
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
  // The platform is asked before the reduced decoder is used, and is told what the file's headers
  // say. Here it declines, so its Decode is never called.
  EXPECT_TRUE(decoder.askedProgressive);
  EXPECT_EQ(decoder.askedNatural.width, 101);
  EXPECT_EQ(decoder.askedNatural.height, 67);
  EXPECT_EQ(decoder.askedBytes, static_cast<std::int64_t>(jpeg.size()));
  EXPECT_EQ(result.natural.width, 101);
  // Halving rounds up: 101 x 67 becomes 51 x 34, which still covers 40 x 30. A quarter, 26 x 17,
  // would not.
  EXPECT_EQ(target.Width(), 51);
  EXPECT_EQ(target.Height(), 34);

  // The same file and cover now take the other route. The count was still 0 above, so 1 means a
  // single call.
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
    // The count runs on over the fixture's life, so each case starts it again to expect exactly
    // one call.
    decoder.calls = 0;
    ASSERT_TRUE(pipeline.Decode(ReadData(c.name), c.coverWidth, c.coverHeight, target)) << c.name;
    EXPECT_EQ(decoder.calls, 1) << c.name;
    EXPECT_EQ(decoder.kind, PictureKind::kJpeg) << c.name;
  }
}

// A 2 x 1 bitmap: a red and a blue pixel.
Bytes TinyBitmap() {
  // The size is 14 bytes of file header, 40 of bitmap header and one row of 8: two pixels of 3
  // bytes make 6, padded to a multiple of 4. Starting from zeros fills in the padding and the
  // header fields from byte 30 on, among them the compression, where 0 is none.
  Bytes b(62, 0);
  const std::uint8_t header[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0,
                                 0,   0,   2,  0, 0, 0, 1, 0, 0, 0, 1,  0, 24, 0};
  std::copy(std::begin(header), std::end(header), b.begin());
  // A 24-bit bitmap stores blue, green, red, so 0, 0, 255 is the red pixel and 255, 0, 0 the blue
  // one.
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
  // Bytes 20 and 24 are the third bytes of the little-endian width and height, so each adds 0x10
  // << 16 = 1048576 to the 2 and the 1 already there. Being run-length coded, such a picture
  // cannot be ruled out by the file's length alone.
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
  // This stream holds no bytes either, but its failed state must make it unreadable and not an
  // empty file, which would count as no picture.
  std::istringstream failed;
  failed.setstate(std::ios::failbit);
  EXPECT_EQ(pipeline.Load(failed, 0, 0, target).failure, PictureFailure::kUnreadable);
}

// A decoder that streams JPEGs: it records the start it was given and
// reads the rest to the end, or up to stopAt bytes in all, then answers
// as told.
class StreamingDecoder final : public PictureDecoder {
 public:
  StreamedJpeg answer = StreamedJpeg::kDecoded;
  // Checked before each read of up to 1000 bytes, so the total may pass it by as much as 999. A
  // start that is already this long is followed by no read at all.
  std::size_t stopAt = SIZE_MAX;
  int streams = 0, decodes = 0;
  Bytes start, file;
  int coverWidth = -1, coverHeight = -1;

  // The natural size differs from the 40 x 30 that DecodeJpegStream gives, so the result also
  // tells which of the two ran.
  bool Decode(PictureKind, std::span<const std::uint8_t> bytes, int, int, Surface& target,
              PictureSize* natural, std::string*) override {
    ++decodes;
    file.assign(bytes.begin(), bytes.end());
    target.Resize(3, 2);
    *natural = {30, 20};
    return true;
  }
  bool TakesJpeg(bool, PictureSize, std::int64_t, int, int) const override { return true; }
  StreamedJpeg DecodeJpegStream(std::span<const std::uint8_t> begin, ByteSource& rest, int cw,
                                int ch, Surface& target, PictureSize* natural, std::string* reason,
                                const Pixel*) override {
    ++streams;
    start.assign(begin.begin(), begin.end());
    file = start;
    coverWidth = cw;
    coverHeight = ch;
    std::uint8_t chunk[1000];
    while (file.size() < stopAt) {
      const std::int64_t got = rest.Read(chunk, sizeof chunk);
      // A read error returns before any reason is written, so whatever reason the result carries
      // must come from the pipeline.
      if (got < 0) return StreamedJpeg::kFailed;
      if (got == 0) break;
      file.insert(file.end(), chunk, chunk + got);
    }
    if (answer == StreamedJpeg::kDecoded) {
      target.Resize(3, 2);
      *natural = {40, 30};
    }
    *reason = "the decoder's own reason";
    return answer;
  }
};

// rose_420.jpg with bytes after its end of image, so that it is longer
// than the pipeline's first read.
Bytes LongJpeg(std::size_t length) {
  Bytes jpeg = ReadData("jpeg/rose_420.jpg");
  // The length asked must be more than the sample's own, or resize would cut the image instead of
  // adding to it.
  jpeg.resize(length, 0x5A);
  return jpeg;
}

class StreamedJpegTest : public ::testing::Test {
 protected:
  StreamingDecoder decoder;
  PicturePipeline pipeline{decoder};
  MemorySurface target;
};

TEST_F(StreamedJpegTest, DecoderGetsTheHeadersAndReadsTheRestFromTheSource) {
  const Bytes jpeg = LongJpeg(300000);
  FakeSource source(jpeg);
  source.piece = 5000;
  const PictureResult result = pipeline.Load(source, 40, 30, target);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(decoder.streams, 1);
  EXPECT_EQ(decoder.decodes, 0);
  EXPECT_EQ(result.kind, PictureKind::kJpeg);
  EXPECT_EQ(result.natural.width, 40);
  EXPECT_EQ(decoder.coverWidth, 40);
  // Its start holds every segment before the scan, not the file.
  EXPECT_EQ(CheckJpegHeaders(decoder.start), JpegHeaders::kComplete);
  EXPECT_LT(decoder.start.size(), std::size_t{100000});
  // Start and rest joined give the file byte for byte, so nothing is lost or read twice where the
  // pipeline's reading ends and the decoder's begins.
  EXPECT_EQ(decoder.file, jpeg);
}

// The JPEG with an EXIF segment after its start marker whose one entry is
// the orientation, little-endian.
Bytes WithOrientation(Bytes jpeg, int orientation) {
  // The segment's length, 34, is big-endian and counts itself: 2 bytes, 6 of Exif mark, 8 of TIFF
  // header, 2 for the number of entries, 12 for the entry and 4 for the next directory. Changing
  // the contents means changing it too.
  const Bytes exif = {0xFF,
                      0xE1,
                      0,
                      34,
                      'E',
                      'x',
                      'i',
                      'f',
                      0,
                      0,  // APP1, 34 bytes
                      'I',
                      'I',
                      42,
                      0,
                      8,
                      0,
                      0,
                      0,  // TIFF header
                      1,
                      0,  // one entry:
                      0x12,
                      0x01,
                      3,
                      0,
                      1,
                      0,
                      0,
                      0,  // orientation, a short,
                      static_cast<std::uint8_t>(orientation),
                      0,
                      0,
                      0,
                      0,
                      0,
                      0,
                      0};  // no next directory
  jpeg.insert(jpeg.begin() + 2, exif.begin(), exif.end());
  return jpeg;
}

TEST_F(StreamedJpegTest, APictureOnItsSideIsAskedToCoverTheSidesTurned) {
  // Orientations 5 to 8 are stored on their side: the stored picture must
  // cover 30 x 40 to cover 40 x 30 once turned upright.
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    // Orientations 1 to 4 only mirror the picture or turn it half round, so its width and height
    // keep their places.
    const bool onItsSide = orientation >= 5;
    decoder.streams = 0;
    FakeSource source(WithOrientation(LongJpeg(300000), orientation));
    source.piece = 5000;
    const PictureResult result = pipeline.Load(source, 40, 30, target);
    ASSERT_TRUE(result) << result.reason;
    ASSERT_EQ(decoder.streams, 1);
    EXPECT_EQ(decoder.coverWidth, onItsSide ? 30 : 40);
    EXPECT_EQ(decoder.coverHeight, onItsSide ? 40 : 30);
    // The decoder's 40 x 30 (and its 3 x 2 pixels) come out upright.
    EXPECT_EQ(result.natural.width, onItsSide ? 30 : 40);
    EXPECT_EQ(target.Width(), onItsSide ? 2 : 3);
  }
}

TEST_F(StreamedJpegTest, FilesThatAreNotStreamedAreReadWhole) {
  Bytes headerless = LongJpeg(300000);
  // A segment's length stands big-endian at bytes 4 and 5 and counts itself, so 4 plus the length
  // is where the next marker's 0xFF stands: a length of 16 puts it at byte 20.
  headerless[4 + (headerless[4] << 8 | headerless[5])] = 0x00;  // no marker after the first segment
  // A comment segment as long as a segment can be, many times over.
  Bytes longHeaders = {0xFF, 0xD8};
  for (int i = 0; i < 20; ++i) {
    longHeaders.insert(longHeaders.end(), {0xFF, 0xFE, 0xFF, 0xFF});
    // The length 0xFFFF counts its own two bytes, which leaves 0xFFFD for the text. Each segment
    // takes 65537 bytes with its marker, and 20 of them 1310740, over the 1048576 of a megabyte.
    longHeaders.resize(longHeaders.size() + 0xFFFD, 'c');
  }
  const Bytes rose = ReadData("jpeg/rose_420.jpg");
  longHeaders.insert(longHeaders.end(), rose.begin() + 2, rose.end());
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"shorter than the first read", ReadData("jpeg/rose_420.jpg")},
      {"headers that are no JPEG's", headerless},
      {"over a megabyte of headers", longHeaders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    decoder.streams = decoder.decodes = 0;
    FakeSource source(c.bytes);
    source.piece = 70000;
    // The result is left unchecked, as not every case need decode: what counts is that no stream
    // was started and that the source was read to its end.
    pipeline.Load(source, 0, 0, target);
    EXPECT_EQ(decoder.streams, 0);
    EXPECT_EQ(source.Given(), c.bytes.size());
  }
}

TEST_F(StreamedJpegTest, JpegsTheReducedDecoderServesAreNotStreamed) {
  // A progressive file the platform declines, asked small: the portable
  // decoder halves it from the whole file.
  class Declining final : public PictureDecoder {
   public:
    int streams = 0;
    // Fails whenever it is called, so a successful result can only come from the portable decoder.
    bool Decode(PictureKind, std::span<const std::uint8_t>, int, int, Surface&, PictureSize*,
                std::string*) override {
      return false;
    }
    StreamedJpeg DecodeJpegStream(std::span<const std::uint8_t>, ByteSource&, int, int, Surface&,
                                  PictureSize*, std::string*, const Pixel*) override {
      ++streams;
      return StreamedJpeg::kFailed;
    }
  } declining;
  Bytes jpeg = ReadData("jpeg/rose_420_progressive.jpg");
  // The added bytes make the file long, so that its being short is not what keeps it from being
  // streamed.
  jpeg.resize(200000, 0x5A);
  FakeSource source(jpeg);
  const PictureResult result = PicturePipeline(declining).Load(source, 40, 30, target);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(declining.streams, 0);
  EXPECT_EQ(target.Width(), 51);
}

TEST_F(StreamedJpegTest, DecodersThatDoNotStreamGetTheWholeFile) {
  FakeDecoder plain;
  // The platform has to accept the JPEG, or the portable decoder might serve this small cover and
  // the platform would not be called. FakeDecoder has no DecodeJpegStream of its own, so the base
  // class answers for it.
  plain.takesJpeg = true;
  const Bytes jpeg = LongJpeg(300000);
  FakeSource source(jpeg);
  ASSERT_TRUE(PicturePipeline(plain).Load(source, 40, 30, target));
  EXPECT_EQ(plain.calls, 1);
  EXPECT_EQ(plain.kind, PictureKind::kJpeg);
}

TEST_F(StreamedJpegTest, FailuresWhileStreamingSayWhy) {
  struct Case {
    const char* name;
    StreamedJpeg answer;
    std::int64_t failAfter;
    std::uint64_t cap;
    PictureFailure failure;
    const char* reason;
  } cases[] = {
      {"ended early", StreamedJpeg::kTruncated, -1, kMaxPictureFileBytes,
       PictureFailure::kTruncated, "truncated"},
      {"corrupt", StreamedJpeg::kFailed, -1, kMaxPictureFileBytes, PictureFailure::kUndecodable,
       "the decoder's own reason"},
      {"read error", StreamedJpeg::kFailed, 150000, kMaxPictureFileBytes,
       PictureFailure::kUnreadable, "cannot be read"},
      {"over the cap", StreamedJpeg::kFailed, -1, 200000, PictureFailure::kTooLarge,
       "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    decoder.answer = c.answer;
    FakeSource source(LongJpeg(300000));
    // With no true length said, the file of 300000 bytes cannot be refused at the start for the
    // cap of 200000: that must come out while the decoder is reading.
    source.size = -1;
    source.piece = 4096;
    source.failAfter = c.failAfter;
    PicturePipeline capped(decoder, {.maxFileBytes = c.cap});
    const PictureResult result = capped.Load(source, 0, 0, target);
    EXPECT_EQ(result.failure, c.failure);
    // The decoder's own reason stands only for data it could not decode. A read error or a file
    // over the cap comes back from it as the same kFailed, and the pipeline must put its own cause
    // in place of that answer.
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.kind, PictureKind::kJpeg);
    // Never more than one byte past the cap.
    EXPECT_LE(decoder.file.size(), c.cap + 1);
  }
}

TEST_F(StreamedJpegTest, ADecoderThatStopsAtTheEndOfTheImageIsNotReadFurther) {
  decoder.stopAt = 100000;
  FakeSource source(LongJpeg(5000000));
  source.size = -1;
  ASSERT_TRUE(pipeline.Load(source, 0, 0, target));
  // Reads of 1000 bytes pass stopAt by less than 1000, so the bound also holds the start that the
  // pipeline hands over to well under the 5000000 bytes of the file.
  EXPECT_LT(decoder.file.size(), std::size_t{200000});
}

}  // namespace
}  // namespace glyph
