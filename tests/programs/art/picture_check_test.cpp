#include "art/command/picture_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fake_pictures.h"
#include "support/unprivileged_rerun.h"
#include "temp_folder.h"

namespace glyph::art {
namespace {

using fakes::Bmp24;
using fakes::PutLe;
using fakes::TempFolder;
using fakes::WriteFile;

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Gif(int width, int height) {
  std::string b = "GIF89a";
  PutLe(b, static_cast<std::uint32_t>(width), 2);
  PutLe(b, static_cast<std::uint32_t>(height), 2);
  b += std::string("\0\0\0", 3);
  return b;
}

// SOI, an APP0 segment, then a baseline frame header.
std::string Jpeg(int width, int height) {
  std::string b = "\xFF\xD8";
  b += std::string("\xFF\xE0\x00\x06JFIF", 8);
  b += std::string("\xFF\xC0\x00\x0B\x08", 5);
  b.push_back(static_cast<char>(height >> 8));
  b.push_back(static_cast<char>(height & 0xFF));
  b.push_back(static_cast<char>(width >> 8));
  b.push_back(static_cast<char>(width & 0xFF));
  b += std::string("\x01\x01\x11\x00", 4);
  return b;
}

std::string Metafile(int right, int bottom, int inch) {
  std::string b = "\xD7\xCD\xC6\x9A";
  PutLe(b, 0, 2);
  PutLe(b, 0, 2);
  PutLe(b, 0, 2);
  PutLe(b, static_cast<std::uint32_t>(right), 2);
  PutLe(b, static_cast<std::uint32_t>(bottom), 2);
  PutLe(b, static_cast<std::uint32_t>(inch), 2);
  return b;
}

void PutBe(std::string& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<char>(v >> shift & 0xFF));
}

// The signature and the header chunk of a PNG.
std::string Png(std::uint32_t width, std::uint32_t height) {
  std::string b = "\x89PNG\r\n\x1A\n";
  PutBe(b, 13);
  b += "IHDR";
  PutBe(b, width);
  PutBe(b, height);
  b += std::string("\x08\x02\0\0\0", 5);
  PutBe(b, 0);  // check value, not read
  return b;
}

// A RIFF form of WebP whose first chunk, of the given type, holds `body`.
std::string Webp(const char* chunk, const std::string& body) {
  std::string b = "RIFF";
  PutLe(b, static_cast<std::uint32_t>(12 + body.size()), 4);
  b += "WEBP";
  b += chunk;
  PutLe(b, static_cast<std::uint32_t>(body.size()), 4);
  return b + body;
}

// A box of a HEIF file: its 32-bit size, its type, its body.
std::string Box(const char* type, const std::string& body) {
  std::string b;
  PutBe(b, static_cast<std::uint32_t>(8 + body.size()));
  return b + type + body;
}

// The same with a 64-bit size.
std::string LargeBox(const char* type, const std::string& body) {
  std::string b;
  PutBe(b, 1);
  b += type;
  PutBe(b, 0);
  PutBe(b, static_cast<std::uint32_t>(16 + body.size()));
  return b + body;
}

const std::string kVersionAndFlags(4, '\0');

std::string Ispe(int width, int height) {
  std::string body = kVersionAndFlags;
  PutBe(body, static_cast<std::uint32_t>(width));
  PutBe(body, static_cast<std::uint32_t>(height));
  return Box("ispe", body);
}

std::string Ispes(const std::vector<std::pair<int, int>>& sizes) {
  std::string b;
  for (const auto& [width, height] : sizes) b += Ispe(width, height);
  return b;
}

const std::string kFileType = Box("ftyp", "heic" + kVersionAndFlags);

// A HEIF file's type box, then its meta box holding the item properties
// whose container holds `properties`.
std::string HeifWith(const std::string& properties) {
  return kFileType + Box("meta", kVersionAndFlags + Box("iprp", Box("ipco", properties)));
}
std::string Heif(const std::vector<std::pair<int, int>>& sizes) { return HeifWith(Ispes(sizes)); }

// Picture data that happens to hold the bytes of a property claiming
// 60000 x 60000 pixels.
const std::string kDataLikeAProperty = Box("mdat", "\x12\x34" + Ispe(60000, 60000) + "\x56");

TEST(PictureCheckTest, HeaderSizeOfEveryKind) {
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
  };
  std::string topDown = Bmp24(3, 2, [](int, int) { return 0u; });
  topDown[22] = '\xFE';  // height -2
  for (int i = 23; i < 26; ++i) topDown[i] = '\xFF';
  const Case cases[] = {
      {"bitmap", Bmp24(5, 7, [](int, int) { return 0u; }), 5, 7},
      {"top-down bitmap", topDown, 3, 2},
      {"gif", Gif(300, 200), 300, 200},
      {"jpeg", Jpeg(4000, 3000), 4000, 3000},
      {"metafile at 96 per inch", Metafile(640, 480, 96), 640, 480},
      {"metafile at 1440 per inch", Metafile(1440, 720, 1440), 96, 48},
      {"png", Png(1920, 1080), 1920, 1080},
      {"png of the largest side", Png(0x7FFFFFFF, 2), 0x7FFFFFFF, 2},
      {"webp extended", Webp("VP8X", std::string("\0\0\0\0\x7F\x07\0\x37\x04\0", 10)), 1920, 1080},
      {"webp lossless", Webp("VP8L", std::string("\x2F\x7F\xC7\x0D\x01", 5) + std::string(5, 0)),
       1920, 1080},
      {"webp lossy", Webp("VP8 ", std::string("\0\0\0\x9D\x01\x2A\x80\x07\x38\x04", 10)), 1920,
       1080},
      {"heif, the grid beside its tiles", Heif({{512, 512}, {4032, 3024}, {320, 240}}), 4032, 3024},
  };
  for (const Case& c : cases) {
    const auto size = HeaderSize(SniffPicture(Bytes(c.bytes)), Bytes(c.bytes));
    ASSERT_TRUE(size) << c.name;
    EXPECT_EQ(size->width, c.width) << c.name;
    EXPECT_EQ(size->height, c.height) << c.name;
  }
  EXPECT_FALSE(HeaderSize(PictureKind::kJpeg, Bytes(std::string("\xFF\xD8\xFF\xE0\x00\x10", 6))));
  EXPECT_FALSE(HeaderSize(PictureKind::kPlaceableMetafile, Bytes(Metafile(10, 10, 0))));
  EXPECT_FALSE(HeaderSize(PictureKind::kHeic, Bytes(Heif({}))));
}

// Only the properties in their boxes count, and a box that claims more
// than its parent holds or than was read gives no size.
TEST(PictureCheckTest, HeifSizeIsReadFromItsBoxes) {
  const std::string meta =
      Box("meta", kVersionAndFlags + Box("hdlr", std::string(24, 'h')) +
                      Box("iprp", Box("ipco", Box("colr", "nclx") + Ispe(640, 480))));
  std::string ipcoPastIprp = Heif({{640, 480}});
  ipcoPastIprp[kFileType.size() + 8 + 4 + 8 + 3] += 8;  // ipco's size
  std::string ispePastIpco = Heif({{640, 480}, {32, 32}});
  ispePastIpco[ispePastIpco.size() - 20 + 3] += 1;  // the last ispe's size
  std::string metaPastFile = Heif({{640, 480}});
  metaPastFile[kFileType.size() + 3] += 100;  // meta's size; its container is whole
  std::string ipcoPastFile = Heif({{640, 480}});
  ipcoPastFile[kFileType.size() + 8 + 4 + 8 + 3] += 100;
  ipcoPastFile[kFileType.size() + 8 + 4 + 3] += 100;
  ipcoPastFile[kFileType.size() + 3] += 100;
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<std::pair<int, int>> size;
  };
  const Case cases[] = {
      {"properties among others", kFileType + meta + kDataLikeAProperty, std::pair{640, 480}},
      {"property bytes in the picture data", Heif({{640, 480}}) + kDataLikeAProperty,
       std::pair{640, 480}},
      {"the picture data before meta", kFileType + kDataLikeAProperty + meta, std::pair{640, 480}},
      {"64-bit sizes",
       kFileType +
           LargeBox("meta", kVersionAndFlags + LargeBox("iprp", LargeBox("ipco", Ispe(800, 600)))),
       std::pair{800, 600}},
      {"meta longer than what was read", metaPastFile, std::pair{640, 480}},
      {"only the picture data", kFileType + kDataLikeAProperty, std::nullopt},
      {"ipco longer than its iprp", ipcoPastIprp, std::nullopt},
      {"a property longer than its ipco", ispePastIpco, std::nullopt},
      {"ipco longer than what was read", ipcoPastFile, std::nullopt},
      {"cut inside a property", Heif({{640, 480}}).substr(0, kFileType.size() + 36), std::nullopt},
      {"no file type first", Heif({{640, 480}}).substr(kFileType.size()), std::nullopt},
  };
  for (const Case& c : cases) {
    // Exactly the bytes of the case, so that a read past them is caught
    // by the address sanitizer.
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    const auto size = HeaderSize(PictureKind::kHeic, bytes);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.name;
    if (size) {
      EXPECT_EQ(std::pair(size->width, size->height), *c.size) << c.name;
    }
  }
}

// A HEIC as ImageMagick writes it, and the same with picture data after it
// that holds the bytes of a huge property.
TEST(PictureCheckTest, ARealHeicIsNotRefusedForBytesInItsData) {
  TempFolder folder;
  const std::string made = folder / "made.heic";
  ASSERT_EQ(
      std::system(("convert -size 96x64 gradient:white-black -quality 80 '" + made + "'").c_str()),
      0);
  std::ifstream in(made, std::ios::binary);
  const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(SniffPicture(Bytes(real)), PictureKind::kHeic);
  const auto size = HeaderSize(PictureKind::kHeic, Bytes(real));
  ASSERT_TRUE(size);
  EXPECT_EQ(std::pair(size->width, size->height), std::pair(96, 64));
  WriteFile(folder / "data-like-a-property.heic", real + kDataLikeAProperty);
  for (const char* file : {"made.heic", "data-like-a-property.heic"}) {
    EXPECT_EQ(CheckBeforeLoading(folder / file), "") << file;
  }
}

TEST(PictureCheckTest, EachBadFileGetsItsReason) {
  TempFolder folder;
  const std::string good = Bmp24(4, 4, [](int, int) { return 0x808080u; });
  WriteFile(folder / "good.bmp", good);
  WriteFile(folder / "empty.bmp", "");
  WriteFile(folder / "text.bmp", "hello, not a picture\n");
  std::string hugeBmp = Bmp24(4, 4, [](int, int) { return 0u; });
  hugeBmp[18] = hugeBmp[19] = hugeBmp[20] = '\x7F';  // width about 8 million
  WriteFile(folder / "huge.bmp", hugeBmp);
  WriteFile(folder / "huge.jpg", Jpeg(65535, 65535));
  // The same frame behind 192 KB of Exif-sized blocks: the header is looked
  // for past the first kilobytes.
  std::string blocks;
  for (int i = 0; i < 3; ++i) blocks += "\xFF\xE1\xFF\xFF" + std::string(0xFFFF - 2, 'x');
  WriteFile(folder / "huge-late.jpg", Jpeg(65535, 65535).insert(2, blocks));
  WriteFile(folder / "wide.gif", Gif(65535, 2));  // a side within limits, pixels too
  WriteFile(folder / "none.bmp", Bmp24(0, 0, [](int, int) { return 0u; }));
  WriteFile(folder / "none.gif", Gif(0, 5));
  // Heights as stored: the most negative one, which has no positive twin,
  // and a top-down one too tall.
  std::string lowest = Bmp24(4, 4, [](int, int) { return 0u; });
  lowest.replace(22, 4, std::string("\0\0\0\x80", 4));
  WriteFile(folder / "lowest.bmp", lowest);
  std::string tallTopDown = lowest;
  tallTopDown.replace(22, 4, std::string("\x90\xEE\xFE\xFF", 4));  // -70000
  WriteFile(folder / "tall.bmp", tallTopDown);
  std::filesystem::create_directory(folder / "sub");

  struct Case {
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"good.bmp", ""},
      {"wide.gif", ""},
      {"missing.bmp", "No such file or directory"},
      {"empty.bmp", "empty file"},
      {"text.bmp", "not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF)"},
      {"huge.bmp", "too large (8355711 x 4; the limit is 65535 pixels a side and 268435456 in all)"},
      {"none.bmp", "empty: its header gives 0 x 0 pixels"},
      {"none.gif", "empty: its header gives 0 x 5 pixels"},
      {"lowest.bmp",
       "too large (4 x -2147483648; the limit is 65535 pixels a side and 268435456 in all)"},
      {"tall.bmp", "too large (4 x -70000; the limit is 65535 pixels a side and 268435456 in all)"},
      {"huge.jpg",
       "too large (65535 x 65535; the limit is 65535 pixels a side and 268435456 in all)"},
      {"huge-late.jpg",
       "too large (65535 x 65535; the limit is 65535 pixels a side and 268435456 in all)"},
      {"sub", "is a folder (add --recursive to convert its pictures)"},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckBeforeLoading(folder / c.file), c.reason) << c.file;
}

TEST(PictureCheckTest, UnreadableFileSaysSo) {
  if (glyph::testing::RanAsUnprivilegedUser()) return;
  TempFolder folder;
  WriteFile(folder / "locked.bmp", Bmp24(2, 2, [](int, int) { return 0u; }));
  std::filesystem::permissions(folder / "locked.bmp", std::filesystem::perms::none);
  ASSERT_NE(access((folder / "locked.bmp").c_str(), R_OK), 0) << "the file is still readable";
  EXPECT_EQ(CheckBeforeLoading(folder / "locked.bmp"), "Permission denied");
  EXPECT_EQ(WhyNotLoaded(folder / "locked.bmp"), "Permission denied");
}

TEST(PictureCheckTest, ALoaderFailureIsTruncationOrDamage) {
  TempFolder folder;
  const std::string good = Bmp24(8, 8, [](int, int) { return 0u; });
  WriteFile(folder / "cut.bmp", good.substr(0, good.size() - 20));
  WriteFile(folder / "whole.bmp", good);
  EXPECT_EQ(WhyNotLoaded(folder / "cut.bmp"), "truncated: the file ends before its picture does");
  EXPECT_EQ(WhyNotLoaded(folder / "whole.bmp"), "damaged: the picture cannot be decoded");
  // A decoder's own reason is told instead: a library missing is no damage.
  EXPECT_EQ(WhyNotLoaded(folder / "whole.bmp", "the metafile player (libwmf) is not installed"),
            "cannot be decoded: the metafile player (libwmf) is not installed");
  // A file cut short is truncated, whatever its decoder said of it.
  EXPECT_EQ(WhyNotLoaded(folder / "cut.bmp", "its image data is cut off or corrupt"),
            "truncated: the file ends before its picture does");
}

}  // namespace
}  // namespace glyph::art
