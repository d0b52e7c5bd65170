// The completeness check of GIF files: a file cut off anywhere before the
// end of its first image counts as unreadable (the system's decoder would
// show it partly grey).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "codec/picture_signature.h"

namespace glyph {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One byte at a time: GCC 12 takes a range insert of a short list for a
// read past its end (-Warray-bounds) when it inlines it at -O3.
void Append(Bytes& bytes, std::initializer_list<std::uint8_t> more) {
  for (std::uint8_t byte : more) bytes.push_back(byte);
}

// A 2 x 2 GIF89a: header, screen descriptor with a global colour table of
// two entries, a graphic control extension, one image (optionally with a
// local colour table) of two data sub-blocks, the trailer.
struct GifParts {
  bool globalTable = true;
  bool localTable = false;
  bool extension = true;
};
Bytes MakeGif(GifParts parts = {}) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0};
  Append(b, {static_cast<std::uint8_t>(parts.globalTable ? 0x80 : 0x00), 0, 0});
  if (parts.globalTable) Append(b, {0, 0, 0, 255, 255, 255});
  if (parts.extension) Append(b, {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
  Append(b, {0x2C, 0, 0, 0, 0, 2, 0, 2, 0});
  b.push_back(parts.localTable ? 0x80 : 0x00);
  if (parts.localTable) Append(b, {255, 0, 0, 0, 0, 255});
  Append(b, {2, 3, 0x84, 0x8F, 0x0A, 1, 0x05, 0});  // code size, two sub-blocks, end
  b.push_back(0x3B);
  return b;
}

Bytes Prefix(const Bytes& b, std::size_t size) { return Bytes(b.begin(), b.begin() + size); }

bool Complete(const Bytes& b) { return PictureLooksComplete(PictureKind::kGif, b); }

TEST(GifCompleteness, TheFirstImageMustBeWhole) {
  const Bytes gif = MakeGif();
  const Bytes local = MakeGif({.localTable = true});
  Bytes trailerFirst = Prefix(gif, 13 + 6);
  trailerFirst.push_back(0x3B);
  const struct {
    const char* what;
    Bytes bytes;
    bool complete;
  } cases[] = {
      {"the whole file", gif, true},
      {"without its trailer", Prefix(gif, gif.size() - 1), true},
      {"no global colour table, no extension", MakeGif({.globalTable = false, .extension = false}),
       true},
      {"a local colour table", local, true},
      {"cut before the terminating sub-block", Prefix(gif, gif.size() - 2), false},
      {"cut inside the second sub-block", Prefix(gif, gif.size() - 3), false},
      {"cut inside the first sub-block", Prefix(gif, gif.size() - 6), false},
      {"the header only", Prefix(gif, 12), false},
      {"cut in the global colour table", Prefix(gif, 16), false},
      {"cut inside the extension", Prefix(gif, 13 + 6 + 4), false},
      {"cut inside the image descriptor", Prefix(gif, 13 + 6 + 8 + 5), false},
      {"cut in the local colour table", Prefix(local, 13 + 6 + 8 + 10 + 3), false},
      {"the trailer before any image", trailerFirst, false},
      {"empty", {}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Complete(c.bytes), c.complete) << c.what;
  }
}

// Every cut of the stored sample before the end of its one image fails,
// the file without its trailer and the whole file pass.
TEST(GifCompleteness, EveryCutOfTheStoredSampleBeforeItsTrailerFails) {
  std::ifstream in(std::string(GLYPH_TEST_DATA_DIR) + "/pictures/quadrants.gif", std::ios::binary);
  const Bytes gif((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(gif.size(), 20u);
  ASSERT_EQ(SniffPicture(gif), PictureKind::kGif);
  ASSERT_EQ(gif.back(), 0x3B) << "one image, then the trailer";
  for (std::size_t size = 0; size + 1 < gif.size(); ++size) {
    ASSERT_FALSE(Complete(Prefix(gif, size))) << "cut to " << size << " of " << gif.size();
  }
  EXPECT_TRUE(Complete(Prefix(gif, gif.size() - 1)));
  EXPECT_TRUE(Complete(gif));
}

}  // namespace
}  // namespace glyph
