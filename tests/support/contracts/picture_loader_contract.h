#pragma once
// What every PictureLoader promises (platform/pictures.h), run against each
// implementation. A subject gives the loader and the files it is tried on:
//   PictureLoader& Loader();
//   // A stored picture of tests/data with its natural size (which a fake
//   // records), as the program spells its path.
//   std::u16string DataPicture(const std::string& relative, int width, int height);
//   // A file of these bytes in a fresh folder; a fake knows no such picture.
//   std::u16string WrittenFile(const std::string& name, const std::string& bytes);
//   std::u16string MissingFile();
// NativePictures<Implementation> is that subject for a loader built with no
// arguments, on the native file system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/colour.h"
#include "base/memory_surface.h"
#include "platform/pictures.h"
#include "support/bitmap_file.h"

namespace glyph::testing {

template <typename Subject>
class PictureLoaderContract : public ::testing::Test {
 protected:
  static constexpr Pixel kMark = 0x00123456;

  // A 3 x 2 surface of kMark and a natural size of 7 x 9: what a failed load
  // must leave as it was.
  void ExpectFailureLeavesItAll(const std::u16string& path) {
    MemorySurface target(3, 2);
    for (int y = 0; y < 2; ++y) std::fill(target.Row(y), target.Row(y) + 3, kMark);
    PictureSize natural{7, 9};
    EXPECT_FALSE(subject_.Loader().Load(path, target, &natural));
    EXPECT_EQ(natural.width, 7);
    EXPECT_EQ(natural.height, 9);
    ASSERT_EQ(target.Width(), 3);
    ASSERT_EQ(target.Height(), 2);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(target.Row(y)[x], kMark) << x << ", " << y;
    }
  }

  Subject subject_;
};

TYPED_TEST_SUITE_P(PictureLoaderContract);

TYPED_TEST_P(PictureLoaderContract, AMissingFileIsFalseAndLeavesTargetAndSize) {
  this->ExpectFailureLeavesItAll(this->subject_.MissingFile());
}

TYPED_TEST_P(PictureLoaderContract, AFileThatIsNoPictureIsFalseAndLeavesTargetAndSize) {
  for (const char* name : {"text.bmp", "text.gif", "text.jpg", "text.wmf"}) {
    SCOPED_TRACE(name);
    this->ExpectFailureLeavesItAll(
        this->subject_.WrittenFile(name, "These are words, not a picture.\r\n"));
  }
  this->ExpectFailureLeavesItAll(this->subject_.WrittenFile("empty.bmp", ""));
}

TYPED_TEST_P(PictureLoaderContract, ATargetTakesTheNaturalSizeOfEachKind) {
  struct Case {
    const char* relative;
    int width, height;
  };
  for (const Case c : {Case{"pictures/quadrants.gif", 8, 6}, Case{"pictures/quadrants.jpg", 8, 6},
                       Case{"pictures/transparent_left.gif", 6, 4}}) {
    SCOPED_TRACE(c.relative);
    MemorySurface target;
    PictureSize natural;
    ASSERT_TRUE(this->subject_.Loader().Load(
        this->subject_.DataPicture(c.relative, c.width, c.height), target, &natural));
    EXPECT_EQ(natural.width, c.width);
    EXPECT_EQ(natural.height, c.height);
    EXPECT_EQ(target.Width(), c.width);
    EXPECT_EQ(target.Height(), c.height);
  }
}

TYPED_TEST_P(PictureLoaderContract, TransparentPartsStayBlack) {
  MemorySurface target(6, 4);
  target.Clear(kWhite);
  PictureSize natural;
  ASSERT_TRUE(this->subject_.Loader().Load(
      this->subject_.DataPicture("pictures/transparent_left.gif", 6, 4), target, &natural));
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(target.Row(y)[x] & 0xFFFFFF, 0u) << x << ", " << y;
  }
}

// A bitmap written here (a fake has none) decodes at its size; asked for a
// smaller size it may come out reduced, but still covering that size, in
// its proportions, with the natural size whole.
TYPED_TEST_P(PictureLoaderContract, ABitmapLoadsWholeOrReducedToCoverTheAskedSize) {
  const std::vector<std::uint8_t> bitmap =
      MakeBitmap(64, 48, [](int x, int) { return x < 32 ? MakeColour(255, 0, 0) : kWhite; });
  const std::u16string path =
      this->subject_.WrittenFile("wide.bmp", std::string(bitmap.begin(), bitmap.end()));
  if constexpr (TypeParam::kReadsWrittenFiles) {
    MemorySurface whole;
    PictureSize natural;
    ASSERT_TRUE(this->subject_.Loader().Load(path, whole, &natural));
    EXPECT_EQ(natural.width, 64);
    EXPECT_EQ(natural.height, 48);
    EXPECT_EQ(whole.Width(), 64);
    EXPECT_EQ(whole.Height(), 48);
    EXPECT_EQ(whole.Row(10)[5] & 0xFFFFFF, ColourToPixel(MakeColour(255, 0, 0)));
    EXPECT_EQ(whole.Row(10)[60] & 0xFFFFFF, ColourToPixel(kWhite));

    MemorySurface reduced;
    PictureSize full;
    ASSERT_TRUE(this->subject_.Loader().Load(path, reduced, &full, 16, 8));
    EXPECT_EQ(full.width, 64);
    EXPECT_EQ(full.height, 48);
    EXPECT_LE(reduced.Width(), 64);
    EXPECT_GE(reduced.Width(), 16);
    EXPECT_GE(reduced.Height(), 8);
    EXPECT_NEAR(reduced.Width() * 48.0 / reduced.Height(), 64.0, 64.0 / reduced.Height() + 1);
  } else {
    this->ExpectFailureLeavesItAll(path);
  }
}

REGISTER_TYPED_TEST_SUITE_P(PictureLoaderContract, AMissingFileIsFalseAndLeavesTargetAndSize,
                            AFileThatIsNoPictureIsFalseAndLeavesTargetAndSize,
                            ATargetTakesTheNaturalSizeOfEachKind, TransparentPartsStayBlack,
                            ABitmapLoadsWholeOrReducedToCoverTheAskedSize);

}  // namespace glyph::testing
