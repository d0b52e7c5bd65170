// The Linux loader on the kinds read through libpng, libwebp and libheif,
// as ImageMagick (and libheif's own encoder, for HEIF with alpha) writes
// them at build time (make_pictures.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <filesystem>
#include <string>

#include <libheif/heif.h>

#include "base/memory_surface.h"
#include "base/raster.h"
#include "codec/picture_signature.h"
#include "platform/linux/linux_picture_loader.h"
#include "test_pictures.h"

namespace glyph::linux_host {
namespace {

using namespace testing;

constexpr Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhitePixel = 0xFFFFFF;

std::filesystem::path File(const std::string& name) {
  return std::filesystem::path(GLYPH_LINUX_PICTURES_DIR) / name;
}

// The colour half way between two, channel by channel.
Pixel Midway(Pixel a, Pixel b) {
  Pixel out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= ((a >> shift & 0xFF) + (b >> shift & 0xFF) + 1) / 2 << shift;
  }
  return out;
}

class PictureKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(File("done"))) << "the test pictures were not made";
  }

  struct Named {
    const char* name;
    PictureKind kind;
    int tolerance;             // lossy codings shift colours a little
    bool binaryAlpha = false;  // ImageMagick's palette keeps clear or opaque only
  };

  ScratchFolder folder;
  LinuxPictureLoader loader;
  MemorySurface surface;
};

// The quadrants picture: red, green / blue, white.
void ExpectQuadrants(const Surface& s, int tolerance) {
  const int w = s.Width(), h = s.Height();
  EXPECT_LE(ChannelDistance(s.Row(h / 4)[w / 4], kRed), tolerance);
  EXPECT_LE(ChannelDistance(s.Row(h / 4)[3 * w / 4], kGreen), tolerance);
  EXPECT_LE(ChannelDistance(s.Row(3 * h / 4)[w / 4], kBlue), tolerance);
  EXPECT_LE(ChannelDistance(s.Row(3 * h / 4)[3 * w / 4], kWhitePixel), tolerance);
}

TEST_F(PictureKinds, EveryLayoutLoadsAtItsNaturalSizeInItsColours) {
  const Named cases[] = {
      {"quadrants.png", PictureKind::kPng, 0},     // 2-bit palette
      {"interlaced.png", PictureKind::kPng, 0},    // Adam7
      {"palette.png", PictureKind::kPng, 0},       // 8-bit palette
      {"deep.png", PictureKind::kPng, 0},          // 16 bits a channel
      {"quadrants.webp", PictureKind::kWebp, 40},  // lossy
      {"lossless.webp", PictureKind::kWebp, 0},   {"quadrants.heic", PictureKind::kHeic, 40},
      {"quadrants.avif", PictureKind::kAvif, 40},
  };
  for (const Named& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureResult result = loader.LoadFile(File(c.name), 0, 0, surface);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.natural.width, 64);
    EXPECT_EQ(result.natural.height, 48);
    ASSERT_EQ(surface.Width(), 64);
    ASSERT_EQ(surface.Height(), 48);
    ExpectQuadrants(surface, c.tolerance);
    EXPECT_EQ(surface.Row(47)[63] >> 24, 0u);  // the top byte stays clear
  }
}

TEST_F(PictureKinds, GreyPngsComeOutGreyInAllThreeChannels) {
  for (const char* name : {"grey.png", "grey8.png"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(loader.LoadFile(File(name), 0, 0, surface));
    for (const Pixel p : {surface.Row(12)[16], surface.Row(12)[48], surface.Row(36)[16]}) {
      EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
      EXPECT_EQ(p >> 8 & 0xFF, p & 0xFF);
    }
    // Red, green and blue are three different greys.
    EXPECT_NE(surface.Row(12)[16], surface.Row(12)[48]);
    EXPECT_NE(surface.Row(12)[48], surface.Row(36)[16]);
  }
}

// Alpha shows the paper behind: the right half is clear, the bottom-left
// blue half clear, the top-left red opaque.
TEST_F(PictureKinds, AlphaIsBlendedOverThePaperTheLoaderWasGiven) {
  const Named cases[] = {
      {"alpha.png", PictureKind::kPng, 1},
      {"alpha16.png", PictureKind::kPng, 1},
      {"alpha_palette.png", PictureKind::kPng, 1, true},
      {"alpha_lossless.webp", PictureKind::kWebp, 1},
      {"alpha.webp", PictureKind::kWebp, 40},
      {"alpha.heic", PictureKind::kHeic, 40},
      {"alpha.avif", PictureKind::kAvif, 40},
  };
  for (const Pixel paper : {Pixel{0}, kWhitePixel, Pixel{0x336699}}) {
    LinuxPictureLoader onPaper(96, {}, paper);
    for (const Named& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(paper));
      const PictureResult result = onPaper.LoadFile(File(c.name), 0, 0, surface);
      ASSERT_TRUE(result) << result.reason;
      EXPECT_EQ(result.kind, c.kind);
      ASSERT_EQ(surface.Width(), 64);
      EXPECT_LE(ChannelDistance(surface.Row(12)[16], kRed), c.tolerance);
      EXPECT_LE(ChannelDistance(surface.Row(12)[48], paper), c.tolerance);
      EXPECT_LE(ChannelDistance(surface.Row(36)[48], paper), c.tolerance);
      const Pixel halfClear = surface.Row(36)[16];
      if (c.binaryAlpha) {
        EXPECT_TRUE(halfClear == kBlue || halfClear == paper) << halfClear;
      } else {
        EXPECT_LE(ChannelDistance(halfClear, Midway(kBlue, paper)), c.tolerance + 2);
      }
    }
  }
}

TEST_F(PictureKinds, AnAnimationShowsItsFirstFrame) {
  const PictureResult result = loader.LoadFile(File("animated.webp"), 0, 0, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_EQ(result.natural.width, 64);
  EXPECT_EQ(result.natural.height, 48);
  EXPECT_LE(ChannelDistance(surface.Row(24)[32], kRed), 40);
}

// A large picture arrives reduced but still covering the asked size, and
// shows what the JPEG of the same photo shows.
TEST_F(PictureKinds, AReducedPhotoCoversTheAskedSizeAndFollowsItsJpeg) {
  MemorySurface jpeg, small, reference;
  ASSERT_TRUE(loader.LoadFile(File("photo.jpg"), 0, 0, jpeg));
  ASSERT_TRUE(reference.Resize(16, 12) && small.Resize(16, 12));
  StretchCopyAveraged(jpeg, {0, 0, jpeg.Width(), jpeg.Height()}, reference, {0, 0, 16, 12});
  for (const char* name : {"photo.png", "photo.webp", "photo.heic", "photo.avif"}) {
    SCOPED_TRACE(name);
    const PictureResult result = loader.LoadFile(File(name), 100, 60, surface);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.natural.width, 640);
    EXPECT_EQ(result.natural.height, 480);
    EXPECT_GE(surface.Width(), 100);
    EXPECT_GE(surface.Height(), 60);
    EXPECT_LT(surface.Width(), 640);
    StretchCopyAveraged(surface, {0, 0, surface.Width(), surface.Height()}, small, {0, 0, 16, 12});
    int worst = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 16; ++x) {
        worst = std::max(worst, ChannelDistance(small.Row(y)[x], reference.Row(y)[x]));
      }
    }
    EXPECT_LE(worst, 12);
  }
}

// libheif's own conversion to colour of the whole picture, over paper.
MemorySurface LibheifColours(const std::filesystem::path& path, Pixel paper) {
  MemorySurface out;
  heif_context* context = heif_context_alloc();
  heif_image_handle* handle = nullptr;
  heif_image* image = nullptr;
  if (heif_context_read_from_file(context, path.c_str(), nullptr).code == heif_error_Ok &&
      heif_context_get_primary_image_handle(context, &handle).code == heif_error_Ok &&
      heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGBA, nullptr)
              .code == heif_error_Ok) {
    int stride = 0;
    const std::uint8_t* p = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int w = heif_image_get_width(image, heif_channel_interleaved);
    const int h = heif_image_get_height(image, heif_channel_interleaved);
    if (out.Resize(w, h)) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const std::uint8_t* c = p + static_cast<std::ptrdiff_t>(stride) * y + 4 * x;
          Pixel pixel = 0;
          for (int i = 0; i < 3; ++i) {
            const int under = paper >> (16 - 8 * i) & 0xFF;
            pixel =
                pixel << 8 | static_cast<Pixel>((c[i] * c[3] + under * (255 - c[3]) + 127) / 255);
          }
          out.Row(y)[x] = pixel;
        }
      }
    }
  }
  if (image) heif_image_release(image);
  if (handle) heif_image_handle_release(handle);
  heif_context_free(context);
  return out;
}

// The loader turns HEIF's planes into colour itself, row by row; it gives
// the colours libheif's own conversion gives.
TEST_F(PictureKinds, HeifPlanesGiveTheColoursOfLibheifsOwnConversion) {
  for (const char* name :
       {"photo.heic", "photo.avif", "quadrants.heic", "alpha.heic", "alpha.avif"}) {
    SCOPED_TRACE(name);
    const Pixel paper = 0x336699;
    LinuxPictureLoader onPaper(96, {}, paper);
    const MemorySurface expected = LibheifColours(File(name), paper);
    ASSERT_GT(expected.Width(), 0);
    ASSERT_TRUE(onPaper.LoadFile(File(name), 0, 0, surface));
    ASSERT_EQ(surface.Width(), expected.Width());
    ASSERT_EQ(surface.Height(), expected.Height());
    int worst = 0;
    double total = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        const int distance = ChannelDistance(surface.Row(y)[x], expected.Row(y)[x]);
        worst = std::max(worst, distance);
        total += distance;
      }
    }
    // libheif spreads chroma between its samples, the loader repeats each:
    // they part a little at sharp edges of colour only.
    EXPECT_LE(worst, 16);
    EXPECT_LE(total / (surface.Width() * surface.Height()), 1.0);
  }
}

// A HEIF file whose size property claims another size than its coded
// picture has: the picture decoded is the truth, natural size and pixels
// alike, and a reduced load still covers what was asked.
TEST_F(PictureKinds, AHeifSizePropertyThatLiesGivesWayToThePictureDecoded) {
  for (const char* name : {"quadrants.heic", "quadrants.avif"}) {
    SCOPED_TRACE(name);
    Bytes bytes = ReadBytes(File(name));
    const std::string ispe = "ispe";
    const auto at = std::search(bytes.begin(), bytes.end(), ispe.begin(), ispe.end());
    ASSERT_NE(at, bytes.end());
    // After the type, 4 bytes of version and flags, then width and height.
    const std::size_t height = static_cast<std::size_t>(at - bytes.begin()) + 4 + 4 + 4;
    bytes[height + 2] = 0x01;  // 48 becomes 304
    bytes[height + 3] = 0x30;
    for (const auto& [coverWidth, coverHeight] : {std::pair{0, 0}, std::pair{32, 24}}) {
      const PictureResult result = loader.LoadBytes(bytes, coverWidth, coverHeight, surface);
      ASSERT_TRUE(result) << result.reason;
      EXPECT_EQ(result.natural.width, 64);
      EXPECT_EQ(result.natural.height, 48);
      EXPECT_GE(surface.Width(), coverWidth);
      EXPECT_GE(surface.Height(), coverHeight);
      if (coverWidth == 0) {
        EXPECT_EQ(surface.Height(), 48);
      }
    }
  }
}

// An AVIF colour box with a value libheif does not know loads as one
// without a colour box, in the default matrix, and what libheif hands back
// with its refusal is freed (the sanitize preset's leak check sees it).
TEST_F(PictureKinds, AnAvifColourBoxWithAnUnknownValueLoadsInTheDefaultColours) {
  const Bytes original = ReadBytes(File("quadrants.avif"));
  const std::string nclx = "colrnclx";
  const auto box = std::search(original.begin(), original.end(), nclx.begin(), nclx.end());
  ASSERT_NE(box, original.end());
  const std::size_t values = static_cast<std::size_t>(box - original.begin()) + nclx.size();
  // Primaries, transfer and matrix, two bytes each; 0xFF27 names none.
  for (const std::size_t field : {0, 2, 4}) {
    SCOPED_TRACE(field);
    Bytes bytes = original;
    bytes[values + field] = 0xFF;
    bytes[values + field + 1] = 0x27;
    const PictureResult result = loader.LoadBytes(bytes, 0, 0, surface);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(surface.Width(), 64);
    ExpectQuadrants(surface, 40);
  }
}

// A plain PNG cut short shows the rows its data reaches when asked, the
// rest painted as asked; interlaced, WebP and HEIF ones still fail.
TEST_F(PictureKinds, APngCutShortShowsItsRowsWhenAsked) {
  constexpr Pixel kMark = 0x123456;
  const LinuxPictureLoader showing(96, {.showCutShort = kMark});
  const Bytes whole = ReadBytes(File("photo.png"));
  const Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  PictureResult result = showing.LoadBytes(half, 0, 0, surface);
  ASSERT_TRUE(result) << result.reason;
  EXPECT_TRUE(result.cutShort);
  EXPECT_EQ(result.natural.width, 640);
  ASSERT_EQ(surface.Height(), 480);
  EXPECT_NE(surface.Row(10)[10], kMark);   // reached
  EXPECT_EQ(surface.Row(479)[10], kMark);  // not reached
  // The same file whole is no cut-short one, nor is one cut only in its
  // end chunk, after every row.
  const Bytes endCut(whole.begin(), whole.end() - 2);
  for (const Bytes* bytes : {&whole, &endCut}) {
    result = showing.LoadBytes(*bytes, 0, 0, surface);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_FALSE(result.cutShort);
    EXPECT_NE(surface.Row(479)[10], kMark);
  }
  for (const char* name : {"interlaced.png", "photo.webp", "photo.heic"}) {
    SCOPED_TRACE(name);
    const Bytes other = ReadBytes(File(name));
    const Bytes cut(other.begin(), other.begin() + static_cast<std::ptrdiff_t>(other.size() / 2));
    EXPECT_EQ(showing.LoadBytes(cut, 0, 0, surface).failure, PictureFailure::kTruncated);
  }
}

// An interlaced PNG is gathered whole before it is reduced: one past
// kMaxInterlacedPngPixels is refused with a reason, whatever size is asked.
TEST_F(PictureKinds, AnInterlacedPngTooLargeToGatherIsRefused) {
  for (const int cover : {0, 64}) {
    const PictureResult result =
        loader.LoadFile(File("large_interlaced.png"), cover, cover, surface);
    EXPECT_EQ(result.failure, PictureFailure::kUndecodable);
    EXPECT_EQ(result.reason, "it is interlaced and too large to gather whole");
  }
}

// Known by its content: every kind named as another still loads as itself.
TEST_F(PictureKinds, AFileIsReadByItsContentWhateverItsName) {
  const struct {
    const char* name;
    const char* namedAs;
    PictureKind kind;
  } cases[] = {
      {"quadrants.png", "png.jpg", PictureKind::kPng},
      {"lossless.webp", "webp.gif", PictureKind::kWebp},
      {"quadrants.heic", "heic.bmp", PictureKind::kHeic},
      {"quadrants.avif", "avif.png", PictureKind::kAvif},
      {"quadrants.jpg", "jpeg.png", PictureKind::kJpeg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.namedAs);
    std::filesystem::copy_file(File(c.name), folder / c.namedAs);
    const PictureResult result = loader.LoadFile(folder / c.namedAs, 0, 0, surface);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_EQ(result.kind, c.kind);
    ExpectQuadrants(surface, 40);
  }
}

// Cut short, or with a damaged body, a file fails with a reason and leaves
// the target as it was.
TEST_F(PictureKinds, CutOrDamagedFilesFailWithAReason) {
  for (const char* name : {"photo.png", "interlaced.png", "photo.webp", "lossless.webp",
                           "animated.webp", "photo.heic", "photo.avif"}) {
    SCOPED_TRACE(name);
    const Bytes whole = ReadBytes(File(name));
    ASSERT_GT(whole.size(), 40u);
    MemorySurface kept;
    ASSERT_TRUE(kept.Resize(3, 2));
    kept.Row(0)[0] = 0x123456;

    const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    PictureResult result = loader.LoadBytes(cut, 0, 0, kept);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.failure, PictureFailure::kTruncated);
    EXPECT_EQ(kept.Width(), 3);
    EXPECT_EQ(kept.Row(0)[0], 0x123456u);

    // The picture's data overwritten from a third of the way on.
    Bytes damaged = whole;
    for (std::size_t i = whole.size() / 3; i < whole.size() * 2 / 3; ++i) damaged[i] = 0xA5;
    // A lossy decoder may well hide the damage and show a picture.
    result = loader.LoadBytes(damaged, 0, 0, kept);
    if (!result) {
      EXPECT_TRUE(result.failure == PictureFailure::kUndecodable ||
                  result.failure == PictureFailure::kTruncated);
      EXPECT_FALSE(std::string(PictureFailureText(result.failure)).empty());
      EXPECT_EQ(kept.Width(), 3);
      EXPECT_EQ(kept.Row(0)[0], 0x123456u);
    }
  }
}

}  // namespace
}  // namespace glyph::linux_host
