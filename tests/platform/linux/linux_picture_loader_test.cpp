#include "platform/linux/linux_picture_loader.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <sstream>
#include <thread>

#include "base/memory_surface.h"
#include "base/utf.h"
#include "codec/jpeg_reduced_decoder.h"
#include "codec/picture_pipeline.h"
#include "platform/linux/file_byte_source.h"
#include "platform/linux/giflib_decoder.h"
#include "platform/linux/libjpeg_decoder.h"
#include "platform/linux/libwmf_decoder.h"
#include "platform/linux/linux_picture_decoder.h"
#include "platform/linux/metafile_check.h"
#include "test_pictures.h"
#include "tools/saver/wmf_writer.h"

namespace glyph::linux_host {
namespace {

using namespace testing;

constexpr Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhitePixel = 0xFFFFFF;

std::filesystem::path DataPath(const std::string& name) {
  return std::filesystem::path(GLYPH_TEST_DATA_DIR) / name;
}

// Pictures ImageMagick made at build time (make_pictures.sh): quadrants
// red, green / blue, white of every kind and layout the decoders must
// read, and larger photos.
class PictureFiles : public ::testing::Test {
 protected:
  static std::filesystem::path File(const std::string& name) {
    return std::filesystem::path(GLYPH_LINUX_PICTURES_DIR) / name;
  }

  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(File("done"))) << "the test pictures were not made";
  }

  static void ExpectQuadrants(const Surface& s, int tolerance) {
    const int w = s.Width(), h = s.Height();
    EXPECT_LE(ChannelDistance(s.Row(h / 4)[w / 4], kRed), tolerance);
    EXPECT_LE(ChannelDistance(s.Row(h / 4)[3 * w / 4], kGreen), tolerance);
    EXPECT_LE(ChannelDistance(s.Row(3 * h / 4)[w / 4], kBlue), tolerance);
    EXPECT_LE(ChannelDistance(s.Row(3 * h / 4)[3 * w / 4], kWhitePixel), tolerance);
  }

  ScratchFolder folder;
  LinuxPictureLoader loader;
  MemorySurface surface;
};

TEST_F(PictureFiles, EveryKindLoadsAtItsNaturalSizeInItsColours) {
  for (const char* name : {"quadrants.jpg", "quadrants_progressive.jpg", "quadrants.gif",
                           "interlaced.gif", "quadrants.bmp"}) {
    SCOPED_TRACE(name);
    const PictureResult result = loader.LoadFile(File(name), 0, 0, surface);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.natural.width, 64);
    EXPECT_EQ(result.natural.height, 48);
    ASSERT_EQ(surface.Width(), 64);
    ASSERT_EQ(surface.Height(), 48);
    ExpectQuadrants(surface, 8);
    // Pixels keep their top byte clear, as every surface's do.
    EXPECT_EQ(surface.Row(0)[0] >> 24, 0u);
  }
}

TEST_F(PictureFiles, GreyJpegComesOutGreyInAllThreeChannels) {
  ASSERT_TRUE(loader.LoadFile(File("grey.jpg"), 0, 0, surface));
  for (const Pixel p : {surface.Row(12)[16], surface.Row(12)[48], surface.Row(36)[16]}) {
    EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
    EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF);
  }
  // Red, green and blue keep their lightness order.
  const int red = surface.Row(12)[16] & 0xFF, green = surface.Row(12)[48] & 0xFF;
  const int blue = surface.Row(36)[16] & 0xFF;
  EXPECT_LT(blue, red);
  EXPECT_LT(red, green);
}

// At full size libjpeg's default decode is what ImageMagick (itself on
// libjpeg) stored as the reference: the channel order and colour
// conversion are right.
TEST_F(PictureFiles, FullSizeDecodeMatchesTheReferenceDecode) {
  for (const char* name : {"rose_420", "rose_444", "rose_422", "rose_420_restart",
                           "rose_420_progressive"}) {
    SCOPED_TRACE(name);
    const MemorySurface reference = ReadNetpbm(DataPath(std::string("jpeg/") + name + ".ppm"));
    ASSERT_GT(reference.Width(), 0);
    MemorySurface decoded;
    PictureSize natural;
    std::string reason;
    ASSERT_TRUE(DecodeJpegWithLibjpeg(ReadBytes(DataPath(std::string("jpeg/") + name + ".jpg")),
                                      0, 0, decoded, &natural, &reason))
        << reason;
    ASSERT_EQ(decoded.Width(), reference.Width());
    ASSERT_EQ(decoded.Height(), reference.Height());
    int worst = 0;
    for (int y = 0; y < decoded.Height(); ++y) {
      for (int x = 0; x < decoded.Width(); ++x) {
        worst = std::max(worst, ChannelDistance(decoded.Row(y)[x], reference.Row(y)[x]));
      }
    }
    EXPECT_LE(worst, 2);
  }
}

TEST_F(PictureFiles, CmykJpegIsConvertedToColour) {
  const MemorySurface reference = ReadNetpbm(DataPath("jpeg/rose_444.ppm"));
  MemorySurface decoded;
  PictureSize natural;
  std::string reason;
  ASSERT_TRUE(DecodeJpegWithLibjpeg(ReadBytes(DataPath("jpeg/rose_cmyk.jpg")), 0, 0, decoded,
                                    &natural, &reason))
      << reason;
  ASSERT_EQ(decoded.Width(), reference.Width());
  long long total = 0;
  for (int y = 0; y < decoded.Height(); ++y) {
    for (int x = 0; x < decoded.Width(); ++x) {
      total += ChannelDistance(decoded.Row(y)[x], reference.Row(y)[x]);
    }
  }
  // The same rose, through two lossy conversions: close on average.
  EXPECT_LT(total / (decoded.Width() * decoded.Height()), 24);
}

TEST(JpegScale, SmallestEighthThatStillCovers) {
  const struct {
    int width, height, coverWidth, coverHeight, eighths;
  } cases[] = {
      {640, 480, 0, 0, 8},    {640, 480, 80, 60, 1},  {640, 480, 81, 60, 2},
      {640, 480, 100, 70, 2}, {640, 480, 700, 600, 8}, {6000, 4000, 1920, 1080, 3},
      {101, 67, 13, 9, 1},    {101, 67, 14, 9, 2},    {640, 480, 640, 0, 8},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JpegScaleEighths(c.width, c.height, c.coverWidth, c.coverHeight), c.eighths)
        << c.width << "x" << c.height << " cover " << c.coverWidth << "x" << c.coverHeight;
  }
}

TEST_F(PictureFiles, LargeJpegIsDecodedScaledButReportsItsNaturalSize) {
  // Baseline: libjpeg at 2/8, the smallest eighth covering 100 x 70.
  PictureResult result = loader.LoadFile(File("photo.jpg"), 100, 70, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(result.natural.width, 640);
  EXPECT_EQ(result.natural.height, 480);
  EXPECT_EQ(surface.Width(), 160);
  EXPECT_EQ(surface.Height(), 120);
}

TEST_F(PictureFiles, LargeProgressiveJpegGoesToThePortableDecoder) {
  // 4.8 megapixels of coefficients are over the budget libjpeg is given:
  // the portable decoder halves (its steps are powers of two), where
  // libjpeg would have taken 3/8.
  ASSERT_FALSE(LinuxPictureDecoder().TakesJpeg(true, {2400, 2000}, 1 << 20, 700, 600));
  ASSERT_TRUE(LinuxPictureDecoder().TakesJpeg(false, {2400, 2000}, 1 << 20, 700, 600));
  const PictureResult result = loader.LoadFile(File("large_progressive.jpg"), 700, 600, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(result.natural.width, 2400);
  EXPECT_EQ(surface.Width(), 1200);
  EXPECT_EQ(surface.Height(), 1000);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the allocator has handed out and not had back, on this thread's
// arena and in mappings of their own. AddressSanitizer's allocator keeps its
// own count, and glibc's mallinfo2 reads zero under it.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// A memory surface that notes the most heap in use while its rows are
// written, the decoder's memory then included.
class HeapNotingSurface final : public MemorySurface {
 public:
  Pixel* Pixels() override {
    heapWhileWritten = std::max(heapWhileWritten, HeapInUse());
    return MemorySurface::Pixels();
  }
  std::size_t heapWhileWritten = 0;
};

TEST_F(PictureFiles, ProgressiveJpegIsDecodedHoldingARowOfMcusBesideItsOutput) {
  // 2400 x 2000 in 4:2:0 at 1/8: a store of every block would keep, per
  // MCU of 16 x 16, a luma coefficient for each of 4 blocks and 2 x 2 of
  // each chroma block (2 bytes each), and each of the 6 blocks would have
  // an 8-byte mask of its nonzero coefficients. Decoded a row of MCUs at a
  // time, all the scans in step, it holds about a row of them and each
  // scan's tables.
  const Bytes jpeg = ReadBytes(File("large_progressive.jpg"));
  const std::size_t mcus = 150 * 125;
  const std::size_t store = mcus * (4 * 2 + 2 * 4 * 2), masks = mcus * 6 * 8;
  HeapNotingSurface out;
  const std::size_t before = HeapInUse();
  ASSERT_EQ(DecodeJpegReduced(jpeg, 8, out), JpegDecodeStatus::kOk);
  EXPECT_EQ(out.Width(), 300);
  const std::size_t output = sizeof(Pixel) * 300 * 250;
  const std::size_t held = out.heapWhileWritten - before - output;
  EXPECT_LT(held, (store + masks) / 4) << "the coefficients of every block were held";
}

// The mean difference of two pictures of one size, per channel (0..255).
double MeanChannelDifference(const Surface& a, const Surface& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) sum += ChannelDistance(a.Row(y)[x], b.Row(y)[x]);
  }
  return sum / (3.0 * a.Width() * a.Height());
}

bool PixelsMatch(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

// Which decoder a JPEG of each kind reaches through the loader, told by its
// pixels (libjpeg's and the portable decoder's differ in their last bits),
// and that the picture is the same whichever does: the same size, and
// colours within a level or two of each other.
TEST_F(PictureFiles, EachKindOfJpegReachesItsDecoderAndLoadsAlikeWhicheverDoes) {
  struct Case {
    const char* what;
    const char* file;
    int coverWidth, coverHeight;
    unsigned threads;
    bool portable;  // the portable decoder, else libjpeg
  };
  const Case cases[] = {
      {"a photo of 640 x 480 at an eighth", "photo.jpg", 80, 60, 8, false},
      {"a large baseline file at an eighth, on 8 threads", "large_baseline.jpg", 300, 200, 8, true},
      {"the same on one thread", "large_baseline.jpg", 300, 200, 1, false},
      {"the same at a quarter", "large_baseline.jpg", 650, 450, 8, false},
      {"a large progressive file at a half", "large_progressive.jpg", 700, 600, 1, true},
      {"a small progressive file whole", "quadrants_progressive.jpg", 0, 0, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinuxPictureDecoder decoder(96, c.threads);
    const PicturePipeline pipeline(decoder);
    FileByteSource source(File(c.file));
    MemorySurface loaded;
    const PictureResult result = pipeline.Load(source, c.coverWidth, c.coverHeight, loaded);
    ASSERT_TRUE(result) << result.reason;
    ASSERT_GT(loaded.Width(), 0);
    const int reduction = result.natural.width / loaded.Width();
    ASSERT_EQ(result.natural.width, reduction * loaded.Width());

    const Bytes file = ReadBytes(File(c.file));
    MemorySurface portable, libjpeg;
    ASSERT_EQ(DecodeJpegReduced(file, reduction, portable), JpegDecodeStatus::kOk);
    PictureSize natural;
    std::string reason;
    ASSERT_TRUE(
        DecodeJpegWithLibjpeg(file, loaded.Width(), loaded.Height(), libjpeg, &natural, &reason))
        << reason;
    const MemorySurface& expected = c.portable ? portable : libjpeg;
    const MemorySurface& other = c.portable ? libjpeg : portable;
    EXPECT_TRUE(PixelsMatch(loaded, expected))
        << "not the " << (c.portable ? "portable" : "libjpeg") << " decoder's pixels";
    ASSERT_EQ(other.Width(), loaded.Width());
    ASSERT_EQ(other.Height(), loaded.Height());
    EXPECT_LT(MeanChannelDifference(loaded, other), 2.0);
  }
}

TEST_F(PictureFiles, LargeBaselineJpegAtAnEighthHasThePortableDecodersPixels) {
  // 2600 x 1800 in 2.7 MB, for 300 x 200: 1/8. The portable decoder's
  // pixels differ from libjpeg's, so each shows who decoded.
  const Bytes file = ReadBytes(File("large_baseline.jpg"));
  ASSERT_GE(file.size(), std::size_t{2} << 20);
  MemorySurface portable, libjpeg;
  ASSERT_EQ(DecodeJpegReduced(file, 8, portable), JpegDecodeStatus::kOk);
  PictureSize natural;
  std::string reason;
  ASSERT_TRUE(DecodeJpegWithLibjpeg(file, 300, 200, libjpeg, &natural, &reason)) << reason;
  ASSERT_FALSE(std::equal(portable.Pixels(), portable.Pixels() + 325 * 225, libjpeg.Pixels()));
  for (const auto& [threads, expected] :
       {std::pair<unsigned, const MemorySurface*>{8, &portable}, {1, &libjpeg}}) {
    LinuxPictureDecoder decoder(96, threads);
    const PicturePipeline pipeline(decoder);
    FileByteSource source(File("large_baseline.jpg"));
    MemorySurface loaded;
    const PictureResult result = pipeline.Load(source, 300, 200, loaded);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.natural.width, 2600);
    ASSERT_EQ(loaded.Width(), expected->Width()) << threads << " threads";
    ASSERT_EQ(loaded.Height(), expected->Height()) << threads << " threads";
    EXPECT_TRUE(std::equal(loaded.Pixels(), loaded.Pixels() + loaded.Width() * loaded.Height(),
                           expected->Pixels()))
        << threads << " threads";
  }
}

TEST_F(PictureFiles, ProgressiveJpegOverLibjpegsMemoryLimitFailsWithAReason) {
  // 20 megapixels of colour keep 60 MB of coefficients: more than libjpeg
  // may take for a reduced picture, less than twice a full-size one.
  const Bytes huge = ReadBytes(File("huge_progressive.jpg"));
  MemorySurface decoded;
  PictureSize natural;
  std::string reason;
  EXPECT_FALSE(DecodeJpegWithLibjpeg(huge, 640, 360, decoded, &natural, &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_TRUE(DecodeJpegWithLibjpeg(huge, 0, 0, decoded, &natural, &reason)) << reason;
  EXPECT_EQ(decoded.Width(), 5000);
  // The loader gives a reduced one to the portable decoder instead.
  const PictureResult result = loader.LoadBytes(huge, 640, 360, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(surface.Width(), 1250);  // a quarter: an eighth would not cover 640
  EXPECT_EQ(surface.Height(), 1000);
}

// A JPEG whose frame claims a size its data could never fill.
Bytes WithFrameSize(Bytes jpeg, int width, int height) {
  for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      break;
    }
  }
  return jpeg;
}

TEST_F(PictureFiles, BadJpegsFailWithAReasonAndNeverEndTheProcess) {
  const Bytes good = ReadBytes(File("quadrants.jpg"));
  Bytes garbled = good;
  for (std::size_t i = garbled.size() / 2; i < garbled.size() - 2; ++i) garbled[i] = 0xFF;
  Bytes noFrame = good;
  for (std::size_t i = 0; i + 1 < noFrame.size(); ++i) {
    if (noFrame[i] == 0xFF && noFrame[i + 1] == 0xC0) noFrame[i + 1] = 0xE5;  // SOF0 -> APP5
  }
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"huge frame", WithFrameSize(good, 65000, 65000)},
      {"zero width", WithFrameSize(good, 0, 48)},
      {"cut off", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"no frame header", noFrame},
      {"header only", Bytes(good.begin(), good.begin() + 20)},
  };
  for (const auto& c : cases) {
    MemorySurface decoded;
    PictureSize natural{7, 8};
    std::string reason;
    EXPECT_FALSE(DecodeJpegWithLibjpeg(c.bytes, 0, 0, decoded, &natural, &reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
    EXPECT_EQ(natural.width, 7) << c.name;
  }
  // Garbled data after the headers either decodes to something or fails;
  // libjpeg's warnings about it never reach the process.
  MemorySurface decoded;
  std::string reason;
  DecodeJpegWithLibjpeg(garbled, 0, 0, decoded, nullptr, &reason);
}

TEST_F(PictureFiles, HugeFrameIsRefusedBeforeAnythingIsAllocated) {
  const Bytes huge = WithFrameSize(ReadBytes(File("quadrants.jpg")), 65000, 65000);
  std::string reason;
  MemorySurface decoded;
  EXPECT_FALSE(DecodeJpegWithLibjpeg(huge, 0, 0, decoded, nullptr, &reason));
  EXPECT_EQ(reason, "its size is larger than its data can hold");
  EXPECT_EQ(decoded.Width(), 0);
  // Through the loader, with and without an asked size.
  for (int cover : {0, 100}) {
    const PictureResult result = loader.LoadBytes(huge, cover, cover, surface);
    EXPECT_FALSE(result) << cover;
  }
}

// GIFs made byte by byte.
const std::vector<GifColour> kGlobal = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

GifFrame Frame(int width, int height, std::vector<std::uint8_t> indices) {
  GifFrame f;
  f.width = width;
  f.height = height;
  f.indices = std::move(indices);
  return f;
}

// 4 x 10: each row's index is its row number mod 4, so interlacing errors
// show as rows out of place.
std::vector<std::uint8_t> RowStripes(int width, int height) {
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < height; ++y) indices.insert(indices.end(), width, static_cast<std::uint8_t>(y % 4));
  return indices;
}

MemorySurface DecodeGif(const Bytes& gif, PictureSize* natural = nullptr) {
  MemorySurface s;
  std::string reason;
  EXPECT_EQ(DecodeGifWithGiflib(gif, 0, 0, s, natural, &reason), GifOutcome::kDecoded) << reason;
  return s;
}

TEST(GifDecoder, InterlacedRowsLandWhereTheyBelong) {
  GifFrame plain = Frame(4, 10, RowStripes(4, 10));
  GifFrame interlaced = plain;
  interlaced.interlaced = true;
  const MemorySurface a = DecodeGif(MakeGif(4, 10, kGlobal, {plain}));
  const MemorySurface b = DecodeGif(MakeGif(4, 10, kGlobal, {interlaced}));
  ASSERT_EQ(b.Height(), 10);
  const Pixel byRow[] = {kRed, kGreen, kBlue, kWhitePixel};
  for (int y = 0; y < 10; ++y) {
    EXPECT_EQ(a.Row(y)[0], byRow[y % 4]) << y;
    EXPECT_EQ(b.Row(y)[3], byRow[y % 4]) << y;
  }
}

// The mean of each channel over the block of `from` that out pixel (x, y)
// covers when from is reduced by `step` each way.
Pixel BlockMean(const MemorySurface& from, int x, int y, int step) {
  Pixel mean = 0;
  for (int shift : {16, 8, 0}) {
    int sum = 0;
    for (int dy = 0; dy < step; ++dy) {
      for (int dx = 0; dx < step; ++dx)
        sum += from.Row(y * step + dy)[x * step + dx] >> shift & 0xFF;
    }
    mean |= static_cast<Pixel>((sum + step * step / 2) / (step * step)) << shift;
  }
  return mean;
}

TEST(GifDecoder, ARowsDecodeIsReducedAsItComesInEitherRowOrder) {
  // Colours that change along both sides, so that a row or a column in the
  // wrong output cell shows.
  std::vector<std::uint8_t> indices;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 64; ++x) indices.push_back(static_cast<std::uint8_t>((x / 3 + y * 5) % 4));
  }
  for (const bool interlaced : {false, true}) {
    GifFrame f = Frame(64, 40, indices);
    f.interlaced = interlaced;
    const Bytes gif = MakeGif(64, 40, kGlobal, {f});
    const MemorySurface full = DecodeGif(gif);
    MemorySurface reduced;
    PictureSize natural;
    std::string reason;
    ASSERT_EQ(DecodeGifWithGiflib(gif, 16, 10, reduced, &natural, &reason), GifOutcome::kDecoded)
        << reason;
    EXPECT_EQ(natural.width, 64);
    EXPECT_EQ(natural.height, 40);
    ASSERT_EQ(reduced.Width(), 16) << interlaced;
    ASSERT_EQ(reduced.Height(), 10) << interlaced;
    int worst = 0;
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 16; ++x) {
        worst = std::max(worst, ChannelDistance(reduced.Row(y)[x], BlockMean(full, x, y, 4)));
      }
    }
    // Rows in one direction are averaged exactly; the four passes of an
    // interlaced frame within a step.
    EXPECT_LE(worst, interlaced ? 1 : 0) << interlaced;
  }
}

// A GIF of the given screen whose only frame is one white pixel at its
// corner, padded with a comment so that its data could fill the screen.
Bytes CornerPixelGif(int width, int height) {
  Bytes gif = MakeGif(width, height, kGlobal, {Frame(1, 1, {3})});
  Bytes comment = {0x21, 0xFE};
  const std::int64_t padding = std::int64_t{width} * height / 4096 + 1;
  for (std::int64_t done = 0; done < padding; done += 255) {
    comment.push_back(255);
    comment.insert(comment.end(), 255, 'x');
  }
  comment.push_back(0);
  gif.insert(gif.begin() + 13 + 768, comment.begin(), comment.end());
  return gif;
}

TEST(GifDecoder, ScreensUpTo2To28PixelsAreReadAndLargerOnesSaidTooLarge) {
  const struct {
    int width, height;
    bool read;
  } cases[] = {
      {11586, 11586, true},  // just over 2^27
      {16384, 16384, true},  // 2^28
      {65535, 4096, true},   // the widest a header holds
      {16385, 16384, false}, {65535, 65535, false},
  };
  for (const auto& c : cases) {
    MemorySurface s;
    PictureSize natural;
    std::string reason;
    const GifOutcome outcome =
        DecodeGifWithGiflib(CornerPixelGif(c.width, c.height), 100, 100, s, &natural, &reason);
    if (c.read) {
      ASSERT_EQ(outcome, GifOutcome::kDecoded) << c.width << " x " << c.height << ": " << reason;
      EXPECT_EQ(natural.width, c.width);
      EXPECT_EQ(natural.height, c.height);
      // Reduced as it is decoded: the output covers the asked size only.
      EXPECT_EQ(std::min(s.Width(), s.Height()), 100) << c.width << " x " << c.height;
    } else {
      EXPECT_EQ(outcome, GifOutcome::kFailed) << c.width << " x " << c.height;
      EXPECT_EQ(reason, "it is too large") << c.width << " x " << c.height;
    }
  }
}

TEST(GifDecoder, AFrameCutShortShowsItsRowsWhenAskedAndFailsOtherwise) {
  const Bytes good = MakeGif(16, 64, kGlobal, {Frame(16, 64, RowStripes(16, 64))});
  // Cut in the third of the frame's sub-blocks of 255 bytes (9 bits an
  // index, 16 indices a row): giflib reads a sub-block whole or not at all.
  const Bytes cut(good.begin(), good.begin() + 13 + 768 + 10 + 1 + 2 * 256 + 50);
  const Pixel paper = 0x123456;
  MemorySurface s;
  std::string reason;
  EXPECT_EQ(DecodeGifWithGiflib(cut, 0, 0, s, nullptr, &reason), GifOutcome::kFailed);
  PictureSize natural;
  ASSERT_EQ(DecodeGifWithGiflib(cut, 0, 0, s, &natural, &reason, &paper), GifOutcome::kCutShort)
      << reason;
  EXPECT_EQ(natural.height, 64);
  const Pixel byRow[] = {kRed, kGreen, kBlue, kWhitePixel};
  EXPECT_EQ(s.Row(0)[0], kRed);
  EXPECT_EQ(s.Row(5)[3], byRow[1]);
  EXPECT_EQ(s.Row(63)[0], paper);
  int firstPaper = 0;
  while (firstPaper < 64 && s.Row(firstPaper)[0] != paper) ++firstPaper;
  EXPECT_GT(firstPaper, 10);
  EXPECT_LT(firstPaper, 40);
  for (int y = 0; y < firstPaper; ++y) EXPECT_EQ(s.Row(y)[1], byRow[y % 4]) << y;
  for (int y = firstPaper; y < 64; ++y) EXPECT_EQ(s.Row(y)[2], paper) << y;
}

TEST(GifDecoder, LocalColourTableComesBeforeTheGlobalOne) {
  GifFrame f = Frame(2, 1, {0, 1});
  f.localColours = {{10, 20, 30}, {40, 50, 60}};
  const MemorySurface s = DecodeGif(MakeGif(2, 1, kGlobal, {f}));
  EXPECT_EQ(s.Row(0)[0], 0x0A141Eu);
  EXPECT_EQ(s.Row(0)[1], 0x28323Cu);
  // Without a global table, the local one alone serves.
  const MemorySurface local = DecodeGif(MakeGif(2, 1, {}, {f}));
  EXPECT_EQ(local.Row(0)[1], 0x28323Cu);
}

TEST(GifDecoder, TransparentColourAndUncoveredScreenAreBlack) {
  GifFrame f = Frame(3, 2, {3, 0, 3, 3, 3, 0});
  f.left = 1;
  f.top = 1;
  f.transparent = 0;  // red
  PictureSize natural;
  const MemorySurface s = DecodeGif(MakeGif(5, 4, kGlobal, {f}), &natural);
  EXPECT_EQ(natural.width, 5);
  EXPECT_EQ(natural.height, 4);
  EXPECT_EQ(s.Row(0)[0], 0u);            // outside the image
  EXPECT_EQ(s.Row(1)[1], kWhitePixel);   // index 3
  EXPECT_EQ(s.Row(1)[2], 0u);            // transparent red
  EXPECT_EQ(s.Row(2)[3], 0u);
  EXPECT_EQ(s.Row(3)[4], 0u);
}

TEST(GifDecoder, OnlyTheFirstOfManyFramesIsShown) {
  std::vector<GifFrame> frames(200, Frame(2, 2, {2, 2, 2, 2}));
  frames[0] = Frame(2, 2, {1, 1, 1, 1});
  const MemorySurface s = DecodeGif(MakeGif(2, 2, kGlobal, frames));
  EXPECT_EQ(s.Row(1)[1], kGreen);
}

TEST(GifDecoder, BadGifsFailWithAReason) {
  const Bytes good = MakeGif(4, 10, kGlobal, {Frame(4, 10, RowStripes(4, 10))});
  Bytes hugeScreen = good;
  hugeScreen[6] = hugeScreen[7] = hugeScreen[8] = hugeScreen[9] = 0xFF;
  Bytes noColours = MakeGif(2, 1, {}, {Frame(2, 1, {0, 1})});
  // A 65535 x 65535 frame on the 4 x 10 screen: its rows would all be
  // decompressed.
  Bytes hugeFrame = good;
  const auto descriptor = std::find(hugeFrame.begin() + 13, hugeFrame.end(), 0x2C);
  ASSERT_NE(descriptor, hugeFrame.end());
  std::fill(descriptor + 5, descriptor + 9, 0xFF);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"huge screen", hugeScreen},
      {"huge frame on a small screen", hugeFrame},
      {"no colour table", noColours},
      {"cut in the image", Bytes(good.begin(), good.end() - 12)},
      {"cut in the header", Bytes(good.begin(), good.begin() + 9)},
      {"no image", MakeGif(4, 4, kGlobal, {})},
      {"zero screen", MakeGif(0, 0, kGlobal, {Frame(1, 1, {0})})},
  };
  for (const auto& c : cases) {
    MemorySurface s;
    std::string reason;
    EXPECT_EQ(DecodeGifWithGiflib(c.bytes, 0, 0, s, nullptr, &reason), GifOutcome::kFailed)
        << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
  // Refused before a row of it is decompressed, not when its data runs out.
  MemorySurface s;
  std::string reason;
  EXPECT_EQ(DecodeGifWithGiflib(hugeFrame, 0, 0, s, nullptr, &reason), GifOutcome::kFailed);
  EXPECT_EQ(reason, "its image is larger than its data can hold");
}

// Metafiles from the project's own writer.
Bytes Metafile(const tools::WmfWriter& w) { return ToBytes(w.Bytes()); }

// 200 x 100 units at 100 units an inch, with a blue rectangle in the
// middle and nothing drawn around it.
tools::WmfWriter MiddleRectangle() {
  tools::WmfWriter w(200, 100, 100);
  const int pen = w.CreateNullPen();
  const int brush = w.CreateBrush(0xFF0000);  // 0x00BBGGRR: blue
  w.Select(pen);
  w.Select(brush);
  w.Rectangle(50, 25, 151, 76);
  return w;
}

// The placeable metafile with one more record before its end record, its
// header's file size and largest record updated.
Bytes WithRecord(const Bytes& metafile, std::uint16_t function, const Bytes& parameters) {
  const auto put32 = [](Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  Bytes out(metafile.begin(), metafile.end() - 6);
  const std::uint32_t words = 3 + static_cast<std::uint32_t>(parameters.size() / 2);
  out.resize(out.size() + 4);
  put32(out, out.size() - 4, words);
  out.push_back(static_cast<std::uint8_t>(function));
  out.push_back(static_cast<std::uint8_t>(function >> 8));
  out.insert(out.end(), parameters.begin(), parameters.end());
  out.insert(out.end(), metafile.end() - 6, metafile.end());
  put32(out, 22 + 6, static_cast<std::uint32_t>((out.size() - 22) / 2));  // file size in words
  put32(out, 22 + 12, words);                                             // largest record
  return out;
}

// A stretched device-independent bitmap record: raster operation, source
// and destination rectangles (10 words), then the bitmap's info header
// and its bits (8-bit ones after a grey colour table).
Bytes StretchedBitmap(int width, int height, int bitsBytes, int bits = 24, int compression = 0) {
  Bytes p(20, 0);
  p[0] = 0x20, p[1] = 0x00, p[2] = 0xCC, p[3] = 0x00;  // SRCCOPY
  const auto put32 = [&p](std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) p.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  put32(40);
  put32(static_cast<std::uint32_t>(width));
  put32(static_cast<std::uint32_t>(height));
  p.insert(p.end(), {1, 0, static_cast<std::uint8_t>(bits), 0});  // planes, bits a pixel
  put32(static_cast<std::uint32_t>(compression));
  for (int i = 0; i < 5; ++i) put32(0);
  if (bits == 8) {
    for (int i = 0; i < 256; ++i) put32(static_cast<std::uint32_t>(i * 0x010101));
  }
  p.insert(p.end(), static_cast<std::size_t>(bitsBytes), 0x80);
  return p;
}

TEST(MetafileDecoder, HouseRendersAtItsInchSizeInItsColours) {
  MemorySurface s;
  PictureSize natural;
  std::string reason;
  ASSERT_TRUE(DecodeMetafileWithLibwmf(ToBytes(tools::HouseMetafile()), 0, 0, 96, s, &natural,
                                       &reason))
      << reason;
  EXPECT_EQ(natural.width, 640);
  EXPECT_EQ(natural.height, 480);
  ASSERT_EQ(s.Width(), 640);
  EXPECT_LE(ChannelDistance(s.Row(10)[10], 0x8CC8FA), 2);    // sky
  EXPECT_LE(ChannelDistance(s.Row(470)[10], 0x46A03C), 2);   // grass
  EXPECT_LE(ChannelDistance(s.Row(85)[545], 0xFFDC3C), 2);   // sun
  EXPECT_LE(ChannelDistance(s.Row(340)[270], 0x6E4628), 2);  // door
}

TEST(MetafileDecoder, SizeFollowsTheResolutionAndTheAskedCover) {
  const Bytes house = ToBytes(tools::HouseMetafile());
  const struct {
    int coverWidth, coverHeight, dpi, width, height;
  } cases[] = {
      {0, 0, 192, 1280, 960},
      {320, 200, 96, 320, 240},   // covering 320 x 200 in proportion
      {800, 100, 96, 640, 480},   // not larger both ways: natural size
  };
  for (const auto& c : cases) {
    MemorySurface s;
    PictureSize natural;
    std::string reason;
    ASSERT_TRUE(DecodeMetafileWithLibwmf(house, c.coverWidth, c.coverHeight, c.dpi, s, &natural,
                                         &reason))
        << reason;
    EXPECT_EQ(s.Width(), c.width) << c.coverWidth << " " << c.dpi;
    EXPECT_EQ(s.Height(), c.height) << c.coverWidth << " " << c.dpi;
    EXPECT_LE(ChannelDistance(s.Row(s.Height() - 2)[1], 0x46A03C), 2);
  }
}

// The Windows picture object draws a metafile onto a black bitmap and
// paints no page: what the metafile leaves undrawn is black.
TEST(MetafileDecoder, UndrawnPartsAreBlack) {
  MemorySurface s;
  PictureSize natural;
  std::string reason;
  ASSERT_TRUE(DecodeMetafileWithLibwmf(Metafile(MiddleRectangle()), 0, 0, 96, s, &natural, &reason))
      << reason;
  EXPECT_EQ(natural.width, 192);
  EXPECT_EQ(natural.height, 96);
  EXPECT_EQ(s.Row(2)[2], 0u);
  EXPECT_EQ(s.Row(93)[189], 0u);
  EXPECT_EQ(s.Row(48)[96], kBlue);
}

// What a GIF or metafile leaves uncovered is the paper the loader was
// made with (black by default, as above): the GIF's transparent colour and
// its screen outside the image, the metafile's undrawn background.
TEST(LoaderPaper, GifAndMetafileShowThePaperWhereTheyDrawNothing) {
  GifFrame frame = Frame(3, 2, {3, 0, 3, 3, 3, 0});
  frame.left = 1;
  frame.top = 1;
  frame.transparent = 0;  // red
  const Bytes gif = MakeGif(5, 4, kGlobal, {frame});
  const Bytes metafile = Metafile(MiddleRectangle());
  for (const Pixel paper : {Pixel{0}, Pixel{0xFFFFFF}, Pixel{0x336699}}) {
    SCOPED_TRACE(paper);
    const LinuxPictureLoader loader(96, {}, paper);
    MemorySurface s;
    ASSERT_TRUE(loader.LoadBytes(gif, 0, 0, s));
    EXPECT_EQ(s.Row(0)[0], paper);  // outside the image
    EXPECT_EQ(s.Row(1)[2], paper);  // transparent red
    EXPECT_EQ(s.Row(3)[4], paper);
    EXPECT_EQ(s.Row(1)[1], kWhitePixel);  // index 3
    ASSERT_TRUE(loader.LoadBytes(metafile, 0, 0, s));
    EXPECT_EQ(s.Row(2)[2], paper);
    EXPECT_EQ(s.Row(93)[189], paper);
    EXPECT_EQ(s.Row(48)[96], kBlue);
  }
}

TEST(MetafileDecoder, SoundBitmapRecordIsPlayed) {
  MemorySurface s;
  std::string reason;
  EXPECT_TRUE(DecodeMetafileWithLibwmf(
      WithRecord(Metafile(MiddleRectangle()), 0x0B41, StretchedBitmap(40, 40, 40 * 40 * 3)), 0, 0,
      96, s, nullptr, &reason))
      << reason;
}

TEST(MetafileDecoder, PlainMetafileRendersWhatItDraws) {
  const Bytes placeable = Metafile(MiddleRectangle());
  const Bytes plain(placeable.begin() + 22, placeable.end());
  MemorySurface s;
  PictureSize natural;
  std::string reason;
  ASSERT_TRUE(DecodeMetafileWithLibwmf(plain, 0, 0, 96, s, &natural, &reason)) << reason;
  EXPECT_GT(natural.width, 0);
  EXPECT_EQ(s.Row(s.Height() / 2)[s.Width() / 2], kBlue);
}

Bytes WithWord(Bytes b, std::size_t at, std::uint16_t value) {
  b[at] = static_cast<std::uint8_t>(value);
  b[at + 1] = static_cast<std::uint8_t>(value >> 8);
  return b;
}

TEST(MetafileDecoder, UnsoundMetafilesAreRefusedBeforeLibwmfSeesThem) {
  const Bytes good = Metafile(MiddleRectangle());
  tools::WmfWriter polygon(100, 100, 100);
  polygon.Polygon({{0, 0}, {50, 0}, {50, 50}});
  Bytes overcounted = Metafile(polygon);
  // The polygon's point count is the first parameter of the record before
  // the end record (6 bytes) and its 3 points (12 bytes).
  overcounted = WithWord(overcounted, overcounted.size() - 6 - 12 - 2, 30000);
  tools::WmfWriter outside = MiddleRectangle();
  outside.Rectangle(0, 0, 30000, 30000);
  tools::WmfWriter many(10, 10, 10);
  for (int i = 0; i < (1 << 18) + 1; ++i) many.Select(0);
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"cut off", Bytes(good.begin(), good.end() - 8)},
      {"no end record", Bytes(good.begin(), good.end() - 6)},
      {"record longer than the file", WithWord(good, 22 + 18, 0xFFFF)},
      {"record of no length", WithWord(good, 22 + 18, 0)},
      {"empty bounds", WithWord(good, 10, 0)},
      {"no units per inch", WithWord(good, 14, 0)},
      {"huge bounds", WithWord(WithWord(good, 10, 32000), 14, 1)},
      {"polygon with more points than its record", overcounted},
      {"too many records", Metafile(many)},
      {"drawing far outside its bounds", Metafile(outside)},
      {"header only", Bytes(good.begin(), good.begin() + 22 + 18)},
      // A run-length bitmap libwmf would hold in 3.6 GB, whatever its bits.
      {"huge bitmap", WithRecord(good, 0x0B41, StretchedBitmap(30000, 30000, 64, 8, 1))},
      {"bitmap bits cut short", WithRecord(good, 0x0B41, StretchedBitmap(40, 40, 40 * 40 * 3 - 4))},
  };
  for (const auto& c : cases) {
    MemorySurface s;
    std::string reason;
    EXPECT_FALSE(DecodeMetafileWithLibwmf(c.bytes, 0, 0, 96, s, nullptr, &reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
}

// Words as a record's parameters, little-endian.
Bytes Parameters(const std::vector<std::uint16_t>& words) {
  Bytes bytes;
  for (const std::uint16_t w : words) {
    bytes.push_back(static_cast<std::uint8_t>(w));
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return bytes;
}

// A count is checked against the words its record really holds: the record
// that holds what its counts say is sound, the same one word short is not.
TEST(MetafileCheck, CountsMustFitTheirRecordToTheLastWord) {
  const Bytes good = Metafile(MiddleRectangle());
  const struct {
    const char* name;
    std::uint16_t function;
    std::vector<std::uint16_t> parameters;  // exactly what the counts ask for
  } cases[] = {
      {"polygon", 0x0324, {3, 0, 0, 50, 0, 50, 50}},
      {"polyline", 0x0325, {2, 0, 0, 50, 50}},
      {"poly-polygon", 0x0538, {2, 3, 2, 0, 0, 50, 0, 50, 50, 10, 10, 20, 20}},
      {"text", 0x0521, {3, 'A' | 'B' << 8, 'C', 10, 10}},
      {"text at a place", 0x0A32, {10, 10, 3, 0, 'A' | 'B' << 8, 'C'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reason;
    EXPECT_TRUE(
        CheckMetafile(WithRecord(good, c.function, Parameters(c.parameters)), nullptr, &reason))
        << reason;
    std::vector<std::uint16_t> shorter = c.parameters;
    shorter.pop_back();
    EXPECT_FALSE(
        CheckMetafile(WithRecord(good, c.function, Parameters(shorter)), nullptr, &reason));
  }
}

// turned.jpg holds the quadrants turned left, 48 x 64; orientation 6 says
// to turn them right to show them.
TEST_F(PictureFiles, ExifOrientationTurnsThePhotoUprightThroughTheWholeLoader) {
  const Bytes turned = ReadBytes(File("turned.jpg"));
  const PictureResult upright = loader.LoadBytes(WithExifOrientation(turned, 6), 0, 0, surface);
  ASSERT_TRUE(upright) << upright.reason;
  EXPECT_EQ(upright.orientation, 6);
  EXPECT_EQ(upright.natural.width, 64);
  EXPECT_EQ(upright.natural.height, 48);
  ASSERT_EQ(surface.Width(), 64);
  ASSERT_EQ(surface.Height(), 48);
  ExpectQuadrants(surface, 8);
  // Asked for a smaller size, it still comes upright and covering it.
  ASSERT_TRUE(loader.LoadBytes(WithExifOrientation(turned, 6), 20, 15, surface));
  EXPECT_GT(surface.Width(), surface.Height());
  EXPECT_GE(surface.Width(), 20);
  EXPECT_GE(surface.Height(), 15);
  ExpectQuadrants(surface, 8);

  // Without the tag the pixels stay as stored.
  const PictureResult stored = loader.LoadBytes(turned, 0, 0, surface);
  ASSERT_TRUE(stored);
  EXPECT_EQ(surface.Width(), 48);
  EXPECT_EQ(surface.Height(), 64);
}

TEST_F(PictureFiles, LoaderFailuresLeaveTheTargetAsItWas) {
  WriteBytes(folder / "empty.jpg", {});
  WriteBytes(folder / "text.gif", ToBytes("not a picture at all"));
  const Bytes jpeg = ReadBytes(File("quadrants.jpg"));
  WriteBytes(folder / "cut.jpg",
             Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)));
  const struct {
    std::filesystem::path path;
    PictureFailure failure;
  } cases[] = {
      {folder / "missing.jpg", PictureFailure::kMissing},
      {folder / "missing/picture.jpg", PictureFailure::kMissing},
      {folder.path(), PictureFailure::kUnreadable},
      {folder / "empty.jpg", PictureFailure::kNotAPicture},
      {folder / "text.gif", PictureFailure::kNotAPicture},
      {folder / "cut.jpg", PictureFailure::kTruncated},
  };
  for (const auto& c : cases) {
    MemorySurface target(3, 2);
    target.Clear(MakeColour(1, 2, 3));
    PictureSize size{7, 8};
    EXPECT_EQ(loader.LoadFile(c.path, 0, 0, target).failure, c.failure) << c.path;
    EXPECT_FALSE(loader.Load(Utf8ToUtf16(c.path.string()), target, &size)) << c.path;
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.ColourAt(2, 1), static_cast<std::int32_t>(MakeColour(1, 2, 3)));
    EXPECT_EQ(size.width, 7);
  }
}

// What a caller of the interface is told of a failure: the decoder's own
// reason when a decoder refused the file, nothing when the pipeline found
// the fault itself (the caller can name that one from the file).
TEST_F(PictureFiles, AFileADecoderRefusesCarriesTheDecodersReason) {
  WriteBytes(folder / "huge.jpg", WithFrameSize(ReadBytes(File("quadrants.jpg")), 65000, 65000));
  WriteBytes(folder / "text.gif", ToBytes("not a picture at all"));
  const struct {
    std::filesystem::path path;
    std::string decoderReason;
  } cases[] = {
      {folder / "huge.jpg", "its size is larger than its data can hold"},
      {folder / "text.gif", ""},
      {folder / "missing.jpg", ""},
  };
  for (const auto& c : cases) {
    const PictureLoader::Outcome outcome =
        loader.LoadShowingCutShort(Utf8ToUtf16(c.path.string()), surface, 0);
    EXPECT_FALSE(outcome.loaded) << c.path;
    EXPECT_EQ(outcome.decoderReason, c.decoderReason) << c.path;
  }
}

// The file descriptors the process holds now (the listing's own included,
// the same each time).
std::size_t OpenDescriptors() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    ++count;
  }
  return count;
}

// A batch of pictures, or a hack showing slide after slide, opens one file
// after another: each load gives its descriptor back, however it ends.
TEST_F(PictureFiles, EveryLoadClosesItsFileWhateverItsOutcome) {
  WriteBytes(folder / "text.gif", ToBytes("not a picture at all"));
  const Bytes jpeg = ReadBytes(File("quadrants.jpg"));
  WriteBytes(folder / "cut.jpg",
             Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)));
  const std::filesystem::path paths[] = {
      File("quadrants.jpg"), File("quadrants.bmp"),
      File("quadrants.gif"), File("large_progressive.jpg"),
      folder / "text.gif",   folder / "cut.jpg",
      folder.path(),  // opens, but is no regular file
  };
  constexpr int kLoads = 5;
  for (const std::filesystem::path& path : paths) {
    SCOPED_TRACE(path);
    loader.LoadFile(path, 0, 0, surface);  // whatever the first load sets up for good
    const std::size_t before = OpenDescriptors();
    for (int i = 0; i < kLoads; ++i) loader.LoadFile(path, 0, 0, surface);
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

TEST_F(PictureFiles, LoadsThroughTheInterfaceFromAStreamAndFromMemory) {
  PictureSize natural;
  ASSERT_TRUE(loader.Load(Utf8ToUtf16(File("quadrants.gif").string()), surface, &natural));
  EXPECT_EQ(natural.width, 64);
  ExpectQuadrants(surface, 0);

  const Bytes jpeg = ReadBytes(File("quadrants.jpg"));
  std::istringstream in(std::string(jpeg.begin(), jpeg.end()));
  MemorySurface fromStream;
  ASSERT_TRUE(loader.LoadStream(in, 0, 0, fromStream));
  ExpectQuadrants(fromStream, 8);

  MemorySurface fromMemory;
  const PictureResult result = loader.LoadBytes(ToBytes(tools::HouseMetafile()), 0, 0, fromMemory);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(result.kind, PictureKind::kPlaceableMetafile);
  EXPECT_EQ(fromMemory.Width(), 640);
}

}  // namespace
}  // namespace glyph::linux_host

namespace glyph::linux_host {
namespace {

// The device stamps a pen-sized brush along every line, so a pen many
// times a picture's size (a broken file's) would hold one record for
// minutes: pens are drawn at most kWidestPenPixels wide at the output's
// scale, and narrower ones as they are.
TEST(MetafileDecoder, PensAreDrawnAtMostTheWidestPenWide) {
  struct Case {
    int penUnits;   // one unit is one pixel at natural size
    int coverSide;  // 0: natural size
    int expectedPixels;
  } cases[] = {{10, 0, 10},
               {150, 0, static_cast<int>(kWidestPenPixels)},
               {400, 100, static_cast<int>(kWidestPenPixels)}};  // a quarter: 100 pixels
  for (const Case& c : cases) {
    // Black, with the outline of a rectangle in white whose top edge
    // crosses the middle column at half the height, far from the others.
    tools::WmfWriter w(400, 400, 96);
    w.Select(w.CreatePen(0xFFFFFF, c.penUnits));
    w.Select(w.CreateBrush(0x000000));
    w.Rectangle(50, 200, 350, 395);
    MemorySurface s;
    std::string reason;
    ASSERT_TRUE(DecodeMetafileWithLibwmf(ToBytes(w.Bytes()), c.coverSide, c.coverSide, 96, s,
                                         nullptr, &reason))
        << c.penUnits << ": " << reason;
    // The top edge's band, above the bottom edge's.
    int white = 0;
    for (int y = 0; y < s.Height() * 31 / 40; ++y) {
      white += (s.Row(y)[s.Width() / 2] & 0xFFFFFF) == 0xFFFFFF;
    }
    EXPECT_NEAR(white, c.expectedPixels, 2) << "pen of " << c.penUnits << " units";
  }
}

// A metafile that would take minutes to play: every record fills the
// whole picture again. Playing stops at its time limit with a reason (a
// limit of a tenth of a second here, so the test need not wait out the
// program's five seconds; the test's own time limit catches a play that
// is never stopped).
TEST(MetafileDecoder, PlayThatRunsTooLongIsStopped) {
  tools::WmfWriter w(1500, 1500, 96);
  w.Select(w.CreateBrush(0x00FF00));
  for (int i = 0; i < 200000; ++i) w.Ellipse(0, 0, 1500, 1500);
  MemorySurface s;
  std::string reason;
  EXPECT_FALSE(DecodeMetafileWithLibwmf(ToBytes(w.Bytes()), 0, 0, 96, s, nullptr, &reason,
                                        std::chrono::milliseconds(100)));
  EXPECT_EQ(reason, "it takes too long to draw");
}

}  // namespace
}  // namespace glyph::linux_host

namespace glyph::linux_host {
namespace {

// The art command loads on every core with one loader: pictures of every
// kind decoded at once must each come out whole (libwmf, which keeps state
// of its own, takes turns).
TEST_F(PictureFiles, LoadsOnManyThreadsAtOnceComeOutWhole) {
  const Bytes jpeg = ReadBytes(File("quadrants.jpg"));
  const Bytes gif = ReadBytes(File("quadrants.gif"));
  const Bytes house = ToBytes(tools::HouseMetafile());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 30; ++i) {
        MemorySurface s;
        switch ((t + i) % 4) {
          case 0:
            if (!loader.LoadBytes(jpeg, 0, 0, s) || ChannelDistance(s.Row(12)[16], kRed) > 8) ++wrong;
            break;
          case 1:
            if (!loader.LoadBytes(gif, 0, 0, s) || s.Row(36)[16] != kBlue) ++wrong;
            break;
          default: {
            // Sizes differ from thread to thread; the sun, an ellipse, is
            // filled at its place in each.
            const int width = t % 2 ? 640 : 320;
            if (!loader.LoadBytes(house, width, width * 3 / 4, s) || s.Width() != width ||
                ChannelDistance(s.Row(5)[5], 0x8CC8FA) > 2 ||
                ChannelDistance(s.Row(85 * width / 640)[545 * width / 640], 0xFFDC3C) > 2) {
              ++wrong;
            }
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace glyph::linux_host

namespace glyph::linux_host {
namespace {

// A file given in pieces of a set size, counting what was read: its size
// known (a regular file) or not (a pipe), and a read error once failAfter
// bytes are given.
class CountingSource final : public ByteSource {
 public:
  explicit CountingSource(Bytes bytes, bool sizeKnown = true)
      : bytes_(std::move(bytes)), sizeKnown_(sizeKnown) {}
  std::size_t piece = 4096;
  std::int64_t failAfter = -1;

  Opened Open() override { return Opened::kOpen; }
  // The size the source says it has, when not its bytes' count.
  std::int64_t sizeShown = -1;

  std::int64_t Size() override {
    if (sizeShown >= 0) return sizeShown;
    return sizeKnown_ ? static_cast<std::int64_t>(bytes_.size()) : -1;
  }
  std::int64_t Read(std::uint8_t* buffer, std::size_t n) override {
    if (failAfter >= 0 && read_ >= static_cast<std::size_t>(failAfter)) return -1;
    n = std::min({n, piece, bytes_.size() - read_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(read_), n, buffer);
    read_ += n;
    return static_cast<std::int64_t>(n);
  }
  std::size_t BytesRead() const { return read_; }

 private:
  Bytes bytes_;
  bool sizeKnown_;
  std::size_t read_ = 0;
};

Bytes WithTrailingBytes(Bytes jpeg, std::size_t count) {
  jpeg.resize(jpeg.size() + count, 0x5A);
  return jpeg;
}

bool SamePixels(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::equal(a.Row(y), a.Row(y) + a.Width(), b.Row(y))) return false;
  }
  return true;
}

// photo.jpg (116 KB) is longer than the pipeline's first read, so libjpeg
// reads the rest of it as it decodes.
TEST_F(PictureFiles, StreamedJpegGivesThePixelsOfTheWholeFileDecode) {
  const Bytes photo = ReadBytes(File("photo.jpg"));
  ASSERT_GT(photo.size(), std::size_t{100} << 10);
  for (const int cover : {0, 100}) {
    SCOPED_TRACE(cover);
    MemorySurface whole, streamed;
    ASSERT_TRUE(loader.LoadBytes(photo, cover, cover * 7 / 10, whole));
    for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1000}, std::size_t{1}}) {
      CountingSource source(photo);
      source.piece = piece;
      const PictureResult result = loader.LoadSource(source, cover, cover * 7 / 10, streamed);
      ASSERT_TRUE(result) << result.reason;
      EXPECT_EQ(result.kind, PictureKind::kJpeg);
      EXPECT_EQ(result.natural.width, 640);
      EXPECT_TRUE(SamePixels(whole, streamed)) << piece;
    }
  }
}

TEST_F(PictureFiles, StreamedJpegIsReadOnlyToItsEndOfImage) {
  // Four megabytes after the end of the image, in a file whose size is not
  // known beforehand: read whole, they would all be read.
  CountingSource source(WithTrailingBytes(ReadBytes(File("photo.jpg")), 4 << 20), false);
  const PictureResult result = loader.LoadSource(source, 100, 70, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(surface.Width(), 160);
  EXPECT_LT(source.BytesRead(), std::size_t{1} << 20);
}

TEST_F(PictureFiles, StreamedJpegCutAnywhereIsTruncated) {
  const Bytes photo = ReadBytes(File("photo.jpg"));
  std::vector<std::size_t> cuts = {photo.size() - 1, photo.size() - 2, photo.size() - 3};
  for (std::size_t cut = 64 << 10; cut < photo.size(); cut += 769) cuts.push_back(cut);
  for (const std::size_t cut : cuts) {
    const Bytes cutOff(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(cut));
    for (const bool sizeKnown : {true, false}) {
      CountingSource source(cutOff, sizeKnown);
      const PictureResult result = loader.LoadSource(source, 100, 70, surface);
      EXPECT_EQ(result.failure, PictureFailure::kTruncated) << cut << " " << result.reason;
      EXPECT_EQ(result.reason, "truncated") << cut;
    }
    // The whole-file path says the same.
    EXPECT_EQ(loader.LoadBytes(cutOff, 100, 70, surface).failure, PictureFailure::kTruncated)
        << cut;
  }
}

TEST_F(PictureFiles, AJpegCutShortShowsWhatItHoldsWhenAsked) {
  constexpr Pixel kPaper = 0x123456;
  LinuxPictureLoader showing(96, {.showCutShort = kPaper});
  const Bytes photo = ReadBytes(File("photo.jpg"));
  MemorySurface whole;
  ASSERT_TRUE(loader.LoadBytes(photo, 100, 70, whole));
  const auto rowIs = [](const Surface& s, int y, auto test) {
    for (int x = 0; x < s.Width(); ++x) {
      if (!test(s.Row(y)[x], x)) return false;
    }
    return true;
  };
  for (const bool streamed : {true, false}) {
    SCOPED_TRACE(streamed ? "streamed" : "read whole");
    const auto load = [&](const Bytes& file, MemorySurface& out) {
      CountingSource source(file);
      return streamed ? showing.LoadSource(source, 100, 70, out)
                      : showing.LoadBytes(file, 100, 70, out);
    };
    // Only the end-of-image marker missing: every row is there.
    MemorySurface s;
    PictureResult result = load(Bytes(photo.begin(), photo.end() - 2), s);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_TRUE(result.cutShort);
    EXPECT_TRUE(SamePixels(s, whole));
    // Cut in the middle: the top rows as decoded whole, the bottom ones paper.
    result = load(Bytes(photo.begin(), photo.begin() + photo.size() / 2), s);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(result.natural.width, 640);
    ASSERT_EQ(s.Height(), whole.Height());
    EXPECT_TRUE(rowIs(s, 0, [&](Pixel p, int x) { return p == whole.Row(0)[x]; }));
    const int last = s.Height() - 1;
    EXPECT_TRUE(rowIs(s, last, [&](Pixel p, int) { return p == kPaper; }));
    int firstPaper = 0;
    while (firstPaper < s.Height() && s.Row(firstPaper)[0] != kPaper) ++firstPaper;
    EXPECT_GT(firstPaper, s.Height() / 5);
    for (int y = 0; y < firstPaper; ++y) {
      EXPECT_TRUE(rowIs(s, y, [&](Pixel p, int x) { return p == whole.Row(y)[x]; })) << y;
    }
    // A whole file is not cut short.
    result = load(photo, s);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_FALSE(result.cutShort);
  }
}

TEST_F(PictureFiles, StreamedJpegOverTheCapIsTooLargeWithoutBeingReadWhole) {
  const Bytes photo = ReadBytes(File("photo.jpg"));
  const std::uint64_t cap = 80 << 10;
  LinuxPictureLoader capped(96, {.maxFileBytes = cap});
  CountingSource source(photo, false);
  const PictureResult result = capped.LoadSource(source, 100, 70, surface);
  EXPECT_EQ(result.failure, PictureFailure::kTooLarge);
  EXPECT_EQ(result.reason, "too large");
  EXPECT_LE(source.BytesRead(), cap + 1);
  // A file that says its size is refused before it is read.
  CountingSource said(photo, true);
  EXPECT_EQ(capped.LoadSource(said, 100, 70, surface).failure, PictureFailure::kTooLarge);
  EXPECT_EQ(said.BytesRead(), 0u);
  // At the cap exactly, all of it is read and decoded.
  LinuxPictureLoader atCap(96, {.maxFileBytes = photo.size()});
  CountingSource exact(photo, false);
  EXPECT_TRUE(atCap.LoadSource(exact, 100, 70, surface));
}

TEST_F(PictureFiles, LargeProgressiveJpegIsDecodedWhileReadNotHeldWhole) {
  const Bytes jpeg = ReadBytes(File("noisy_progressive.jpg"));
  ASSERT_GT(jpeg.size(), std::size_t{2} << 20);
  MemorySurface expected;
  ASSERT_EQ(DecodeJpegReduced(jpeg, 8, expected), JpegDecodeStatus::kOk);
  LinuxPictureDecoder decoder;
  const PicturePipeline pipeline(decoder);
  HeapNotingSurface out;
  FileByteSource file(File("noisy_progressive.jpg"));
  const std::size_t before = HeapInUse();
  const PictureResult result = pipeline.Load(file, 300, 250, out);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(result.natural.width, 2400);
  EXPECT_TRUE(SamePixels(out, expected));
  // The file is never held whole, not even while the rows are put out.
  const std::size_t output = sizeof(Pixel) * 300 * 250;
  EXPECT_LT(out.heapWhileWritten - before - output, jpeg.size() / 2);

  // Cut short, unreadable or over the cap, it says so as a file read whole.
  for (std::size_t cut = 70 << 10; cut < jpeg.size(); cut += jpeg.size() / 7) {
    CountingSource source(Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_EQ(pipeline.Load(source, 300, 250, out).failure, PictureFailure::kTruncated) << cut;
  }
  CountingSource failing(jpeg);
  failing.failAfter = static_cast<std::int64_t>(jpeg.size() / 2);
  EXPECT_EQ(pipeline.Load(failing, 300, 250, out).failure, PictureFailure::kUnreadable);
  // Shown cut short when asked, every row from the scans read.
  const PicturePipeline showing(decoder, {.showCutShort = Pixel{0x123456}});
  CountingSource cut(
      Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() * 3 / 5)));
  PictureResult shown = showing.Load(cut, 300, 250, out);
  ASSERT_TRUE(shown) << shown.reason;
  EXPECT_TRUE(shown.cutShort);
  EXPECT_EQ(out.Width(), 300);
  EXPECT_LT(MeanChannelDifference(out, expected), 8.0);
  CountingSource whole(jpeg);
  shown = showing.Load(whole, 300, 250, out);
  ASSERT_TRUE(shown) << shown.reason;
  EXPECT_FALSE(shown.cutShort);
  EXPECT_TRUE(SamePixels(out, expected));
  const PicturePipeline capped(decoder, {.maxFileBytes = jpeg.size() - 1});
  CountingSource growing(jpeg);  // says one byte less than it gives
  growing.sizeShown = static_cast<std::int64_t>(jpeg.size() - 1);
  EXPECT_EQ(capped.Load(growing, 300, 250, out).failure, PictureFailure::kTooLarge);
}

TEST_F(PictureFiles, StreamedJpegReadErrorIsUnreadable) {
  CountingSource source(ReadBytes(File("photo.jpg")));
  source.failAfter = 90 << 10;
  const PictureResult result = loader.LoadSource(source, 100, 70, surface);
  EXPECT_EQ(result.failure, PictureFailure::kUnreadable);
  EXPECT_EQ(result.reason, "cannot be read");
}

TEST_F(PictureFiles, StreamedJpegClaimingMoreBlocksThanItsDataIsRefused) {
  // 66 million blocks need 8 MB of data at least; the file has 200 KB.
  const Bytes huge =
      WithTrailingBytes(WithFrameSize(ReadBytes(File("quadrants.jpg")), 65000, 65000), 200 << 10);
  for (const bool sizeKnown : {true, false}) {
    CountingSource source(huge, sizeKnown);
    const PictureResult result = loader.LoadSource(source, 0, 0, surface);
    EXPECT_EQ(result.failure, PictureFailure::kUndecodable);
    EXPECT_EQ(result.reason, "its size is larger than its data can hold");
  }
}

TEST_F(PictureFiles, ExifOrientationTurnsAStreamedPhotoUpright) {
  const Bytes turned =
      WithTrailingBytes(WithExifOrientation(ReadBytes(File("turned.jpg")), 6), 1 << 20);
  CountingSource source(turned, false);
  const PictureResult result = loader.LoadSource(source, 20, 15, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_LT(source.BytesRead(), turned.size());  // streamed, not read whole
  EXPECT_EQ(result.orientation, 6);
  EXPECT_EQ(result.natural.width, 64);
  EXPECT_EQ(result.natural.height, 48);
  EXPECT_GT(surface.Width(), surface.Height());
  EXPECT_GE(surface.Width(), 20);
  EXPECT_GE(surface.Height(), 15);
  ExpectQuadrants(surface, 8);
}

}  // namespace
}  // namespace glyph::linux_host
