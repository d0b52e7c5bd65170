/*
 * Feeds picture files to Win32PictureLoader and checks the pixels, the reported natural size and
 * the reason for a failure. Small bitmaps and metafiles are built in memory by the helpers,
 * written to a scratch folder and loaded from there, while JPEG and GIF samples come from the test
 * data. With a bound given, the surface may be smaller than the natural size, which is still
 * reported in full. The last tests decode the same bitmaps with the portable DecodeBitmap as well
 * and demand identical pixels.
 */
#include "platform/win32/win32_pictures.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/memory_surface.h"
#include "codec/bitmap_reader.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/win32_test_support.h"
#include "support/bitmap_file.h"

namespace glyph::win32 {
namespace {

using test::DataPath;
using test::WindowsPathOf;
using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits with the low byte first, as bitmap and metafile headers store them: 1000
// becomes E8 03. Higher bits are dropped.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8 & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

using glyph::testing::MakeBitmap;

// The test picture, 6 x 4 with one colour to each quarter. The row picks the pair and the column
// the member: (5, 3) gives index 2 + 1 = 3, white, and (4, 1) gives index 1, green. Four different
// corners expose a flipped or mirrored picture.
Colour Quadrant(int x, int y) {
  static const Colour kColours[] = {MakeColour(255, 0, 0), MakeColour(0, 255, 0),
                                    MakeColour(0, 0, 255), MakeColour(255, 255, 255)};
  return kColours[(y >= 2) * 2 + (x >= 3)];
}

// A placeable metafile, 1000 x 500 logical units at 1000 units per inch:
// red top-left, green top-right, blue bottom-left, white bottom-right.
Bytes MakePlaceableMetafile(bool withHeader = true) {
  HDC dc = CreateMetaFileW(nullptr);
  // The window extent counts only in a scalable mapping mode. With both recorded, playback can
  // stretch the 1000 x 500 units over an area of another size.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 0, 0, nullptr);
  SetWindowExtEx(dc, 1000, 500, nullptr);
  const struct {
    RECT r;
    COLORREF c;
  } parts[] = {{{0, 0, 500, 250}, RGB(255, 0, 0)},
               {{500, 0, 1000, 250}, RGB(0, 255, 0)},
               {{0, 250, 500, 500}, RGB(0, 0, 255)},
               {{500, 250, 1000, 500}, RGB(255, 255, 255)}};
  for (const auto& part : parts) {
    HBRUSH brush = CreateSolidBrush(part.c);
    HGDIOBJ old = SelectObject(dc, brush);
    // Without a pen there is no outline, so a quarter is pure brush colour up to its edge.
    SelectObject(dc, GetStockObject(NULL_PEN));
    // GDI draws a rectangle one unit smaller each way when the pen is null; the added 1 makes up
    // for it and closes the gaps between the quarters.
    Rectangle(dc, part.r.left, part.r.top, part.r.right + 1, part.r.bottom + 1);
    SelectObject(dc, old);
    DeleteObject(brush);
  }
  HMETAFILE metafile = CloseMetaFile(dc);
  // A call without a buffer returns the size needed; the second call copies the records.
  const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  Bytes records(size);
  GetMetaFileBitsEx(metafile, size, records.data());
  DeleteMetaFile(metafile);
  // Bare records lack the 22-byte header with the bounds and the scale. The tests use them as a
  // file that must be refused.
  if (!withHeader) return records;
  Bytes b;
  Put32(b, 0x9AC6CDD7);                          // key
  Put16(b, 0);                                   // handle
  Put16(b, 0), Put16(b, 0), Put16(b, 1000), Put16(b, 500);  // bounds
  Put16(b, 1000);                                // units per inch
  Put32(b, 0);                                   // reserved
  std::uint16_t checksum = 0;
  // The checksum is the exclusive or of the ten little-endian words before it. Here the two words
  // of 1000 cancel out, which leaves CDD7, 9AC6 and 01F4 and gives 56E5. It has to be computed
  // after the other fields are in place.
  for (int i = 0; i < 10; ++i) checksum ^= b[2 * i] | b[2 * i + 1] << 8;
  Put16(b, checksum);
  b.insert(b.end(), records.begin(), records.end());
  return b;
}

// Takes LOGPIXELSX or LOGPIXELSY and asks the screen itself, so the expected metafile size follows
// the resolution of the machine the test runs on.
int Dpi(int index) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, index);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Returns the largest difference in a single channel, not the sum: (255, 0, 0) against (250, 3, 0)
// gives 5. The point asked about must lie inside the picture, since the -1 that ColourAt gives
// outside would count as white here.
int Distance(std::int32_t a, Colour b) {
  int d = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    d = std::max(d, std::abs((a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  }
  return d;
}

// Holds one loader and one surface for all the loads of a test, so a later load must replace the
// size and the picture left by an earlier one.
class PictureLoaderTest : public ::testing::Test {
 protected:
  // Loads into a DIB surface or, when memory is set, a memory surface.
  bool Load(const std::u16string& path, int maxW = 0, int maxH = 0) {
    // Reset first, so that a load which reports no size cannot pass with the numbers of the one
    // before.
    natural = {-1, -1};
    return loader.Load(path, surface, &natural, maxW, maxH);
  }
  Win32PictureLoader loader;
  DibSurface surface;
  PictureSize natural;
  ScratchFolder folder;
};

TEST_F(PictureLoaderTest, BitmapsLoadPixelExactAtNaturalSize) {
  // Bitmap files usually store the bottom row first, but may store the top row first. Both orders
  // must give the same upright picture.
  for (bool topDown : {false, true}) {
    const std::u16string path = folder / u"q.bmp";
    ASSERT_TRUE(WriteBytes(path, MakeBitmap(6, 4, Quadrant, topDown)));
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(natural.width, 6);
    EXPECT_EQ(natural.height, 4);
    ASSERT_EQ(surface.Width(), 6);
    ASSERT_EQ(surface.Height(), 4);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(surface.ColourAt(x, y), static_cast<std::int32_t>(Quadrant(x, y)))
            << x << "," << y << (topDown ? " top-down" : " bottom-up");
      }
    }
  }
}

TEST_F(PictureLoaderTest, GifAndJpegLoadWithTheirColours) {
  for (const char* name : {"pictures/quadrants.gif", "pictures/quadrants.jpg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(DataPath(name)));
    EXPECT_EQ(natural.width, 8);
    EXPECT_EQ(natural.height, 6);
    ASSERT_EQ(surface.Width(), 8);
    // Red left, blue right, green bottom rows (JPEG within its loss).
    EXPECT_LE(Distance(surface.ColourAt(1, 1), MakeColour(255, 0, 0)), 12);
    EXPECT_LE(Distance(surface.ColourAt(6, 1), MakeColour(0, 0, 255)), 12);
    EXPECT_LE(Distance(surface.ColourAt(3, 5), MakeColour(0, 255, 0)), 12);
  }
}

TEST_F(PictureLoaderTest, TransparentPartsOfAGifStayBlack) {
  ASSERT_TRUE(Load(DataPath("pictures/transparent_left.gif")));
  ASSERT_EQ(surface.Width(), 6);
  EXPECT_EQ(surface.ColourAt(0, 0), 0);
  EXPECT_EQ(surface.ColourAt(2, 3), 0);
  // The opaque yellow part shows that the picture was drawn at all; black alone would also fit an
  // untouched surface.
  EXPECT_EQ(surface.ColourAt(4, 2), static_cast<std::int32_t>(MakeColour(255, 255, 0)));
}

TEST_F(PictureLoaderTest, PlaceableMetafileRendersUprightAtItsInchSize) {
  const std::u16string path = folder / u"m.wmf";
  ASSERT_TRUE(WriteBytes(path, MakePlaceableMetafile()));
  ASSERT_TRUE(Load(path));
  // One inch by half an inch at the screen's resolution.
  EXPECT_EQ(natural.width, Dpi(LOGPIXELSX));
  // 500 units at 1000 to the inch are half an inch, or 1270 hundredths of a millimetre, of which
  // an inch has 2540. At 96 dpi that gives 1270 * 96 / 2540 = 48 pixels.
  EXPECT_EQ(natural.height, MulDiv(1270, Dpi(LOGPIXELSY), 2540));
  ASSERT_EQ(surface.Width(), natural.width);
  const int w = surface.Width(), h = surface.Height();
  // The sample points are the middles of the quarters, well away from the edges where rounding may
  // shift a pixel.
  EXPECT_EQ(surface.ColourAt(w / 4, h / 4), static_cast<std::int32_t>(MakeColour(255, 0, 0)));
  EXPECT_EQ(surface.ColourAt(3 * w / 4, h / 4), static_cast<std::int32_t>(MakeColour(0, 255, 0)));
  EXPECT_EQ(surface.ColourAt(w / 4, 3 * h / 4), static_cast<std::int32_t>(MakeColour(0, 0, 255)));
  EXPECT_EQ(surface.ColourAt(3 * w / 4, 3 * h / 4), static_cast<std::int32_t>(kWhite));
}

// The memory surface is made without a size, so the loader has to give it one before filling it.
// Opposite corners then prove that the picture is neither flipped nor shifted.
TEST_F(PictureLoaderTest, LoadsIntoAnyKindOfSurface) {
  MemorySurface memory;
  const std::u16string path = folder / u"q.bmp";
  ASSERT_TRUE(WriteBytes(path, MakeBitmap(6, 4, Quadrant)));
  ASSERT_TRUE(loader.Load(path, memory, &natural));
  ASSERT_EQ(memory.Width(), 6);
  EXPECT_EQ(memory.ColourAt(5, 3), static_cast<std::int32_t>(kWhite));
  EXPECT_EQ(memory.ColourAt(0, 0), static_cast<std::int32_t>(MakeColour(255, 0, 0)));
}

TEST_F(PictureLoaderTest, UnloadableFilesFailAndChangeNothing) {
  const Bytes bitmap = MakeBitmap(6, 4, Quadrant);
  const Bytes jpeg = ReadBytes(DataPath("jpeg/rose_420.jpg"));
  const Bytes gif = ReadBytes(DataPath("pictures/quadrants.gif"));
  // The slices below take up to 200 bytes from the front, so an empty vector must stop the test
  // here.
  ASSERT_FALSE(jpeg.empty());
  const struct {
    const char16_t* name;
    Bytes bytes;
  } cases[] = {
      {u"empty.bmp", {}},
      {u"garbage.jpg", Bytes(300, 0x5A)},
      {u"text.gif", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {u"cut.bmp", Bytes(bitmap.begin(), bitmap.end() - 10)},
      {u"cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() / 2)},
      {u"headonly.jpg", Bytes(jpeg.begin(), jpeg.begin() + 200)},
      {u"header.gif", Bytes(gif.begin(), gif.begin() + 12)},
      {u"cut.gif", Bytes(gif.begin(), gif.end() - 6)},
      {u"bare.wmf", MakePlaceableMetafile(false)},
      {u"cut.wmf", [] {
         // The header stays whole with a valid checksum; the 20 missing bytes are from the end of
         // the records, so the refusal has to come from them.
         Bytes b = MakePlaceableMetafile();
         b.resize(b.size() - 20);
         return b;
       }()},
      {u"png.jpg", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}},
  };
  for (const auto& c : cases) {
    const std::u16string path = folder / c.name;
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    // The target starts with a known size and colour, and the size with numbers that no sample
    // has. A loader that resized or reported before it was sure of success would be caught.
    DibSurface target(3, 2);
    target.Clear(MakeColour(1, 2, 3));
    PictureSize size{7, 8};
    EXPECT_FALSE(loader.Load(path, target, &size)) << Utf16ToUtf8(c.name);
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.ColourAt(2, 1), static_cast<std::int32_t>(MakeColour(1, 2, 3)));
    EXPECT_EQ(size.width, 7);
    EXPECT_EQ(size.height, 8);
  }
  DibSurface target(3, 2);
  PictureSize size{7, 8};
  EXPECT_FALSE(loader.Load(folder / u"missing.jpg", target, &size));
  EXPECT_FALSE(loader.Load(folder.Path(), target, &size));  // a folder
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(size.width, 7);
}

TEST_F(PictureLoaderTest, LargeJpegIsDecodedReducedButReportsItsNaturalSize) {
  // 101 x 67: halving still covers 40 x 30, quartering would not.
  for (const char* name : {"jpeg/rose_444.jpg", "jpeg/rose_420_progressive.jpg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Load(DataPath(name), 40, 30));
    EXPECT_EQ(natural.width, 101);
    EXPECT_EQ(natural.height, 67);
    // Halving rounds up: 101 gives 51 and 67 gives 34. Quartering would give 26 x 17, too small in
    // both directions.
    EXPECT_EQ(surface.Width(), 51);
    EXPECT_EQ(surface.Height(), 34);
    // Compared with the whole picture loaded at natural size.
    DibSurface full;
    PictureSize fullSize;
    ASSERT_TRUE(loader.Load(DataPath(name), full, &fullSize));
    ASSERT_EQ(full.Width(), 101);
    int worst = 0;
    // Stops one short of the 51 x 34 picture, because the last column and row would need column
    // 101 and row 67 of the full picture, which do not exist.
    for (int y = 0; y < 33; ++y) {
      for (int x = 0; x < 50; ++x) {
        int sum[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i) {
          // As i goes from 0 to 3 this visits the 2 x 2 block at (2x, 2y): i % 2 steps across and
          // i / 2 steps down.
          const std::int32_t c = full.ColourAt(2 * x + i % 2, 2 * y + i / 2);
          for (int k = 0; k < 3; ++k) sum[k] += c >> (8 * k) & 0xFF;
        }
        // Adding 2 before dividing by 4 rounds to the nearest: a sum of 10 becomes 3, not 2.
        const Colour average = MakeColour((sum[0] + 2) / 4, (sum[1] + 2) / 4, (sum[2] + 2) / 4);
        worst = std::max(worst, Distance(surface.ColourAt(x, y), average));
      }
    }
    // The tolerance is wide because decoding at half size is not the same arithmetic as averaging
    // four decoded pixels, and they may differ most at sharp edges.
    EXPECT_LE(worst, 40);
  }
}

TEST_F(PictureLoaderTest, OtherLargePicturesAreStretchedToCoverTheBound) {
  const std::u16string path = folder / u"big.bmp";
  ASSERT_TRUE(WriteBytes(path, MakeBitmap(200, 100, [](int x, int) {
                           return x < 100 ? MakeColour(255, 0, 0) : MakeColour(0, 0, 255);
                         })));
  ASSERT_TRUE(Load(path, 50, 20));
  EXPECT_EQ(natural.width, 200);
  EXPECT_EQ(natural.height, 100);
  // The width would allow a scale of 50 / 200 and the height 20 / 100. The larger one wins so that
  // the bound is covered: a quarter gives 50 x 25.
  EXPECT_EQ(surface.Width(), 50);
  EXPECT_EQ(surface.Height(), 25);
  EXPECT_EQ(surface.ColourAt(5, 10), static_cast<std::int32_t>(MakeColour(255, 0, 0)));
  EXPECT_EQ(surface.ColourAt(45, 10), static_cast<std::int32_t>(MakeColour(0, 0, 255)));
  // A JPEG the reduced decoder does not handle goes the same way.
  ASSERT_TRUE(Load(DataPath("jpeg/rose_cmyk.jpg"), 40, 30));
  EXPECT_EQ(natural.width, 101);
  // Here the height decides: 30 / 67 is more than 40 / 101, and 101 * 30 / 67 = 45.2 is rounded up
  // to 46.
  EXPECT_EQ(surface.Width(), 46);
  EXPECT_EQ(surface.Height(), 30);
  // Not larger than the bound both ways: natural size.
  ASSERT_TRUE(Load(path, 250, 20));
  EXPECT_EQ(surface.Width(), 200);
}

// A JPEG with an EXIF segment saying orientation 6 (stored turned a
// quarter left) right after its start.
Bytes WithOrientationSix(const Bytes& jpeg) {
  // The length 34 counts itself but not the two marker bytes, so the segment is 36 bytes long.
  // After the Exif mark comes a little-endian directory at offset 8 with a single entry: tag
  // 0x0112, a 16-bit type, count 1, value 6. Adding an entry means changing the length and the
  // entry count too.
  const std::uint8_t segment[] = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0,
                                  8,    0,    0, 0,  1,   0,   0x12, 1, 3, 0, 1, 0, 0, 0,
                                  6,    0,    0, 0,  0,   0,   0,    0};
  Bytes b(jpeg.begin(), jpeg.begin() + 2);
  b.insert(b.end(), std::begin(segment), std::end(segment));
  b.insert(b.end(), jpeg.begin() + 2, jpeg.end());
  return b;
}

TEST_F(PictureLoaderTest, PhotoStoredOnItsSideLoadsUpright) {
  const std::u16string path = folder / u"side.jpg";
  ASSERT_TRUE(WriteBytes(path, WithOrientationSix(ReadBytes(DataPath("pictures/quadrants.jpg")))));
  ASSERT_TRUE(Load(path));
  // 8 x 6 stored: red left, blue right, green bottom rows. Upright 6 x 8:
  // green left columns, red top right, blue bottom right.
  EXPECT_EQ(natural.width, 6);
  EXPECT_EQ(natural.height, 8);
  ASSERT_EQ(surface.Width(), 6);
  ASSERT_EQ(surface.Height(), 8);
  // A quarter turn to the right takes the stored point (x, y) to (5 - y, x). Stored (1, 5), green,
  // lands on (0, 1), stored (1, 1), red, on (4, 1), and stored (6, 1), blue, on (4, 6).
  EXPECT_LE(Distance(surface.ColourAt(0, 1), MakeColour(0, 255, 0)), 12);
  EXPECT_LE(Distance(surface.ColourAt(4, 1), MakeColour(255, 0, 0)), 12);
  EXPECT_LE(Distance(surface.ColourAt(4, 6), MakeColour(0, 0, 255)), 12);
}

// Tells the kinds of failure apart: nothing at the path, a path that cannot be read as a file,
// data that ends too early, and data in a form the loader does not take. A missing folder counts
// as a missing file.
TEST_F(PictureLoaderTest, FailuresSayWhy) {
  const Bytes gif = ReadBytes(DataPath("pictures/quadrants.gif"));
  ASSERT_TRUE(WriteBytes(folder / u"cut.gif", Bytes(gif.begin(), gif.end() - 6)));
  ASSERT_TRUE(WriteBytes(folder / u"plain.wmf", MakePlaceableMetafile(false)));
  const struct {
    std::u16string path;
    PictureFailure failure;
  } cases[] = {
      {folder / u"missing.gif", PictureFailure::kMissing},
      {folder / u"no folder\\x.gif", PictureFailure::kMissing},
      {folder.Path(), PictureFailure::kUnreadable},
      {folder / u"cut.gif", PictureFailure::kTruncated},
      {folder / u"plain.wmf", PictureFailure::kUndecodable},
  };
  for (const auto& c : cases) {
    const PictureResult result = loader.LoadPicture(c.path, surface);
    EXPECT_EQ(result.failure, c.failure) << Utf16ToUtf8(c.path);
    // The wording is left open; there just has to be some.
    EXPECT_FALSE(result.reason.empty());
  }
}

// The portable bitmap reader shows every kind ImageMagick writes exactly as
// the system's decoder does: the reader the Linux programs use agrees with
// the one the Windows program keeps.
TEST_F(PictureLoaderTest, SystemDecoderAndPortableReaderShowBitmapsAlike) {
  for (const char* name :
       {"core_1", "core_4", "core_8", "core_24", "info_1", "info_4", "info_8", "info_24",
        "info_32", "rle_8", "v5_4", "v5_8", "v5_24", "v5_32_bitfields", "v5_rgb565",
        "v5_rgb555", "v5_argb4444", "v5_argb1555"}) {
    SCOPED_TRACE(name);
    const std::u16string path =
        WindowsPathOf(std::string(GLYPH_BITMAP_SAMPLES_DIR) + "/" + name + ".bmp");
    ASSERT_TRUE(Load(path));
    MemorySurface own;
    PictureSize ownNatural;
    ASSERT_EQ(DecodeBitmap(ReadBytes(path), 0, 0, own, &ownNatural), BitmapStatus::kOk);
    // Sizes are compared first, since the loops below use the same coordinates for both surfaces.
    ASSERT_EQ(own.Width(), surface.Width());
    ASSERT_EQ(own.Height(), surface.Height());
    // Counting gives one number for a mismatch instead of a failure message for every pixel.
    int differing = 0;
    for (int y = 0; y < own.Height(); ++y) {
      for (int x = 0; x < own.Width(); ++x) differing += own.ColourAt(x, y) != surface.ColourAt(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
}

// A 4 x 3 run-length coded bitmap of four colours: black, red, green, blue.
Bytes MakeRunLengthBitmap(int bits, const Bytes& codes) {
  Bytes b = {'B', 'M'};
  Put32(b, static_cast<std::uint32_t>(14 + 40 + 16 + codes.size()));
  Put32(b, 0);
  // The codes begin after the file header of 14 bytes, the info header of 40 and four palette
  // entries of 4 bytes, at offset 70.
  Put32(b, 14 + 40 + 16);
  Put32(b, 40);
  Put32(b, 4);
  // A positive height means bottom-up, so the first codes fill the bottom row.
  Put32(b, 3);
  Put16(b, 1);
  Put16(b, static_cast<std::uint32_t>(bits));
  // The compression field is 1 for run lengths with 8-bit pixels and 2 for those with 4-bit
  // pixels.
  Put32(b, bits == 8 ? 1 : 2);
  Put32(b, static_cast<std::uint32_t>(codes.size()));
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 4);  // colours: the system reads past a shorter palette than it is told
  Put32(b, 0);
  // Written low byte first, 0xFF0000 becomes 00 00 FF 00, which is the blue, green, red, zero
  // order of a bitmap palette.
  for (std::uint32_t c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu}) Put32(b, c);
  b.insert(b.end(), codes.begin(), codes.end());
  return b;
}

// The same for run-length codes the system must place: moves, ends of the
// picture, runs cut off by the row's end or the data's, indices past the
// palette. (One case differs on purpose: a literal run cut off at the end
// of the data blanks the whole picture under Wine, where the portable
// reader keeps the rows before it, as both do for data cut between codes.)
TEST_F(PictureLoaderTest, SystemDecoderAndPortableReaderPlaceRunLengthCodesAlike) {
  // A count and an index make a run: 4, 1 paints four red pixels, and in RLE4 the byte 0x12
  // alternates red and green. After a 0 the next byte is a command: 0 ends the row, 1 ends the
  // picture, 2 moves by the two bytes that follow, and 3 or more announces that many literal
  // pixels, padded to an even number of bytes.
  const struct {
    const char* what;
    int bits;
    Bytes codes;
  } cases[] = {
      {"rows", 8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 1, 3, 0, 1}},
      {"run past the row", 8, {9, 2, 0, 1}},
      {"odd literal", 8, {0, 3, 1, 2, 3, 0, 1, 1, 0, 1}},
      {"move", 8, {1, 1, 0, 2, 2, 1, 1, 3, 0, 1}},
      {"early end", 8, {2, 3, 0, 1, 4, 1}},
      {"cut off", 8, {2, 1, 0, 0, 1}},
      {"past the palette", 8, {2, 200, 2, 1, 0, 1}},
      {"RLE4 runs", 4, {4, 0x12, 0, 0, 3, 0x33, 0, 1}},
      {"RLE4 literal", 4, {0, 3, 0x12, 0x30, 1, 0x11, 0, 1}},
  };
  // Take the case "move": one red pixel at the left of the bottom row, then 2 to the right and 1
  // up from column 1, so the blue pixel lands in column 3 of the middle row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file = MakeRunLengthBitmap(c.bits, c.codes);
    const std::u16string path = folder / u"rle.bmp";
    ASSERT_TRUE(WriteBytes(path, file));
    ASSERT_TRUE(Load(path));
    MemorySurface own;
    PictureSize ownNatural;
    ASSERT_EQ(DecodeBitmap(file, 0, 0, own, &ownNatural), BitmapStatus::kOk);
    ASSERT_EQ(surface.Width(), 4);
    ASSERT_EQ(surface.Height(), 3);
    // All twelve pixels are compared, including those that no code paints, so both decoders must
    // also agree on what skipped places show.
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(own.ColourAt(x, y), surface.ColourAt(x, y)) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace glyph::win32
