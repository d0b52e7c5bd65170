#include "codec/picture_signature.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8 & 0xFF);
}

// A metafile header (9 words) of the given type and version whose size
// field says sizeWords, followed by the end record (3 words).
Bytes PlainMetafile(std::uint32_t type, std::uint32_t version, std::uint32_t sizeWords = 12) {
  Bytes b;
  Put16(b, type);
  Put16(b, 9);
  Put16(b, version);
  Put16(b, sizeWords & 0xFFFF);
  Put16(b, sizeWords >> 16);
  Put16(b, 0);   // objects
  Put16(b, 3);   // largest record, in words
  Put16(b, 0);
  Put16(b, 0);   // parameters
  Put16(b, 3);   // end record: size 3 words, function 0
  Put16(b, 0);
  Put16(b, 0);
  return b;
}

TEST(PictureSignature, PlainMetafilesAreKnownByTheirHeader) {
  const struct {
    const char* name;
    Bytes bytes;
    PictureKind kind;
  } cases[] = {
      {"memory 3.0", PlainMetafile(1, 0x0300), PictureKind::kPlainMetafile},
      {"disk 3.0", PlainMetafile(2, 0x0300), PictureKind::kPlainMetafile},
      {"memory 1.0", PlainMetafile(1, 0x0100), PictureKind::kPlainMetafile},
      {"type 3", PlainMetafile(3, 0x0300), PictureKind::kUnknown},
      {"version 2.0", PlainMetafile(1, 0x0200), PictureKind::kUnknown},
      {"header of 10 words", [] {
         Bytes b = PlainMetafile(1, 0x0300);
         b[2] = 10;
         return b;
       }(),
       PictureKind::kUnknown},
      {"too short to tell", Bytes{1, 0, 9, 0, 0}, PictureKind::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(SniffPicture(c.bytes), c.kind) << c.name;
}

TEST(PictureSignature, PlainMetafileIsCompleteWhenItsSizeFieldFits) {
  const Bytes whole = PlainMetafile(1, 0x0300);
  EXPECT_TRUE(PictureLooksComplete(PictureKind::kPlainMetafile, whole));
  EXPECT_FALSE(PictureLooksComplete(PictureKind::kPlainMetafile,
                                    Bytes(whole.begin(), whole.end() - 1)));
  EXPECT_FALSE(PictureLooksComplete(PictureKind::kPlainMetafile, PlainMetafile(1, 0x0300, 13)));
  // Smaller than its own header.
  EXPECT_FALSE(PictureLooksComplete(PictureKind::kPlainMetafile, PlainMetafile(1, 0x0300, 8)));
  // A size field over 16 bits.
  EXPECT_FALSE(
      PictureLooksComplete(PictureKind::kPlainMetafile, PlainMetafile(1, 0x0300, 0x10000 + 12)));
  // A placeable metafile's check starts after its own header, not at 0.
  Bytes placeable = {0xD7, 0xCD, 0xC6, 0x9A};
  placeable.resize(22, 0);
  placeable.insert(placeable.end(), whole.begin(), whole.end());
  EXPECT_EQ(SniffPicture(placeable), PictureKind::kPlaceableMetafile);
  EXPECT_TRUE(PictureLooksComplete(PictureKind::kPlaceableMetafile, placeable));
  EXPECT_FALSE(PictureLooksComplete(PictureKind::kPlainMetafile, placeable));
}

}  // namespace
}  // namespace glyph
