/*
 * Tests two steps on hand-built bytes: SniffPicture tells a picture's kind from its opening bytes,
 * and PictureLooksComplete, given a kind, says whether the bytes reach as far as their own length
 * fields promise. The builders write only the framing of each format and fill the contents with
 * zeros. Metafiles and RIFF forms store numbers low byte first, through Put16; PNG chunks and HEIF
 * boxes store them high byte first, through PutBe32. The cases then spoil a well-formed sample by
 * changing a length, cutting the tail or leaving a part out.
 */
#include "codec/picture_signature.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v, low byte first. Higher bits are dropped, so a 32-bit field takes
// two calls, low half first.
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
  // The size counts 16-bit words, not bytes: the default 12 is the 9-word header plus the 3-word
  // end record, 24 bytes in all.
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
         // Low byte of the second word, the header's own size in words, which has to be 9.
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
  // One byte short: the field says 12 words, so 24 bytes, and 23 are there. The next case keeps
  // the 24 bytes but claims 13 words, which need 26.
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
  // Read from offset 0, the plain header's size field falls on bytes 6 to 9, which are zero here.
  // The kind passed in decides where the check looks.
  EXPECT_FALSE(PictureLooksComplete(PictureKind::kPlainMetafile, placeable));
}

void PutBe32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(v >> shift & 0xFF);
}
// Appends the characters without the closing zero, so a four-letter type takes exactly four bytes.
void PutText(Bytes& b, const char* text) {
  for (; *text; ++text) b.push_back(static_cast<std::uint8_t>(*text));
}

// A PNG's chunks: the signature, a header chunk, the given chunks, IEND.
// Check values are not checked here and left zero.
Bytes PngChunks(std::vector<std::pair<const char*, std::uint32_t>> chunks, bool end = true) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunks.insert(chunks.begin(), {"IHDR", 13});
  if (end) chunks.push_back({"IEND", 0});
  for (const auto& [type, length] : chunks) {
    PutBe32(b, length);
    PutText(b, type);
    // The length covers the data alone; the 4 more bytes are the check value. A chunk thus takes
    // length + 12 bytes, 25 for the header chunk.
    b.resize(b.size() + length + 4, 0);
  }
  return b;
}

// A RIFF form of the given type holding one chunk of `bytes` bytes; the
// form's length field says formBytes (by default what it holds).
Bytes Riff(const char* form, const char* chunk, std::uint32_t bytes, int formBytes = -1) {
  Bytes b;
  PutText(b, "RIFF");
  Put16(b, 0);
  Put16(b, 0);
  PutText(b, form);
  PutText(b, chunk);
  Put16(b, bytes & 0xFFFF);
  Put16(b, bytes >> 16);
  b.resize(b.size() + bytes, 0);
  // The form's length leaves out the first 8 bytes, "RIFF" and the field itself, and is known only
  // once all is appended: 30 chunk bytes make 50 in total and a field of 42. A formBytes of 0 or
  // more replaces it.
  const auto length = static_cast<std::uint32_t>(formBytes >= 0 ? formBytes : b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = length >> (8 * i) & 0xFF;
  return b;
}

// A file type box naming the brands, major first, then the given boxes.
Bytes Heif(std::vector<const char*> brands,
           std::vector<std::pair<const char*, std::uint32_t>> boxes) {
  Bytes b;
  // Size, type, major brand and version take 16 bytes and each further brand 4, so two brands give
  // 20. There must be at least one brand, since brands[0] is read without a check.
  PutBe32(b, static_cast<std::uint32_t>(12 + 4 * brands.size()));
  PutText(b, "ftyp");
  PutText(b, brands[0]);
  PutBe32(b, 0);
  for (std::size_t i = 1; i < brands.size(); ++i) PutText(b, brands[i]);
  for (const auto& [type, size] : boxes) {
    PutBe32(b, size);
    PutText(b, type);
    // A box's size includes its 8-byte header. Smaller sizes are written as given, with no body,
    // so that a test can ask for 0, a box running to the end of the file, or 4, less than its own
    // header.
    if (size >= 8) b.resize(b.size() + size - 8, 0);
  }
  return b;
}

TEST(PictureSignature, NewerKindsAreKnownByTheirSignatureAndBrands) {
  const struct {
    const char* name;
    Bytes bytes;
    PictureKind kind;
  } cases[] = {
      {"png", PngChunks({{"IDAT", 5}}), PictureKind::kPng},
      {"png signature cut", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, PictureKind::kUnknown},
      {"webp", Riff("WEBP", "VP8L", 10), PictureKind::kWebp},
      {"riff of sound", Riff("WAVE", "fmt ", 16), PictureKind::kUnknown},
      {"heic", Heif({"heic", "mif1"}, {{"meta", 8}}), PictureKind::kHeic},
      {"avif", Heif({"avif", "mif1", "miaf"}, {{"meta", 8}}), PictureKind::kAvif},
      {"avif in compatible brands", Heif({"mif1", "miaf", "avif"}, {{"meta", 8}}),
       PictureKind::kAvif},
      {"heic in compatible brands", Heif({"msf1", "heic"}, {}), PictureKind::kHeic},
      {"generic image brand", Heif({"mif1"}, {}), PictureKind::kHeic},
      {"video file", Heif({"isom", "mp42"}, {{"moov", 8}}), PictureKind::kUnknown},
      {"compatible brands of a box cut short",
       [] {
         Bytes b = Heif({"mif1", "avif"}, {});
         // Low byte of the big-endian box size; the box really has 20 bytes. With the box cut
         // short, avif in the compatible list does not count, and neither does the generic major
         // brand, which is enough in a whole box.
         b[3] = 40;  // the box claims more than there is
         return b;
       }(),
       PictureKind::kUnknown},
      {"major brand of a box cut short",
       [] {
         Bytes b = Heif({"avif", "mif1"}, {});
         // The same false size, but a major brand that names the coding is enough by itself.
         b[3] = 40;
         return b;
       }(),
       PictureKind::kAvif},
  };
  for (const auto& c : cases) EXPECT_EQ(SniffPicture(c.bytes), c.kind) << c.name;
}

TEST(PictureSignature, NewerKindsAreCompleteWhenEveryPartTheirHeadersPromiseIsThere) {
  // 8 + 25 + 52 + 15 + 12 = 112 bytes. Cutting 30 below leaves 82, which is inside the IDAT chunk,
  // as that ends at 85.
  const Bytes png = PngChunks({{"IDAT", 40}, {"tEXt", 3}});
  const Bytes webp = Riff("WEBP", "VP8 ", 30);
  const Bytes heif = Heif({"heic"}, {{"meta", 40}, {"mdat", 100}});
  Bytes largeBox = Heif({"avif"}, {{"meta", 8}});
  PutBe32(largeBox, 1);  // a 64-bit size follows the type
  PutText(largeBox, "mdat");
  PutBe32(largeBox, 0);
  // Low half of the 64-bit size, after a high half of 0. The 24 bytes are the 16 written for this
  // box so far and the 8 of body added next.
  PutBe32(largeBox, 24);
  largeBox.resize(largeBox.size() + 8, 0);
  const auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.end() - n); };
  const struct {
    const char* name;
    // The kind the caller claims, not one sniffed from the bytes: the last case passes heic bytes
    // as kAvif and expects false.
    PictureKind kind;
    Bytes bytes;
    bool complete;
  } cases[] = {
      {"png", PictureKind::kPng, png, true},
      {"png with bytes after its end", PictureKind::kPng,
       [&] {
         Bytes b = png;
         b.push_back(7);
         return b;
       }(),
       true},
      {"png without its end chunk", PictureKind::kPng, PngChunks({{"IDAT", 40}}, false), false},
      {"png cut in its end chunk", PictureKind::kPng, cut(png, 1), false},
      {"png cut in its data", PictureKind::kPng, cut(png, 30), false},
      {"png chunk longer than the file", PictureKind::kPng,
       [&] {
         Bytes b = PngChunks({}, false);
         // Added up in 32 bits, the chunk's start at 33, its 12 bytes of framing and this length
         // would wrap round to 29 and seem to fit the file.
         PutBe32(b, 0xFFFFFFF0u);
         PutText(b, "IDAT");
         b.resize(b.size() + 64, 0);
         return b;
       }(),
       false},
      {"webp", PictureKind::kWebp, webp, true},
      {"webp cut", PictureKind::kWebp, cut(webp, 1), false},
      {"webp form longer than the file", PictureKind::kWebp, Riff("WEBP", "VP8 ", 30, 60), false},
      {"webp of no picture chunk", PictureKind::kWebp, Riff("WEBP", "ICCP", 30), false},
      {"heif", PictureKind::kHeic, heif, true},
      {"heif cut in its last box", PictureKind::kHeic, cut(heif, 1), false},
      {"heif box to the end", PictureKind::kHeic, Heif({"heic"}, {{"mdat", 0}}), true},
      {"heif box of 64-bit size", PictureKind::kAvif, largeBox, true},
      {"heif box of 64-bit size cut", PictureKind::kAvif, cut(largeBox, 1), false},
      {"heif box smaller than its header", PictureKind::kHeic, Heif({"heic"}, {{"meta", 4}}),
       false},
      {"heif taken for the other coding", PictureKind::kAvif, heif, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureLooksComplete(c.kind, c.bytes), c.complete) << c.name;
}

}  // namespace
}  // namespace glyph
