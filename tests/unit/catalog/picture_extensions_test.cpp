/*
 * Checks that the ending of a file's own name decides its picture kind, whatever the case of the
 * letters, and that the list of kinds keeps a fixed order. The two name tests run tables of
 * NameCase through PictureKindOfName, one with names that have a kind and one with names that must
 * give an empty text. The last test pins the order of PictureKindNames.
 */
#include "catalog/picture_extensions.h"

#include <gtest/gtest.h>

#include <string_view>

namespace glyph {
namespace {

struct NameCase {
  std::string_view name;
  std::string_view kind;  // empty: not a picture's name
};

TEST(PictureKindOfNameTest, EveryUsualExtensionInAnyCaseGivesItsKind) {
  const NameCase cases[] = {
      {"a.jpg", "jpg"},        {"holiday.jpeg", "jpg"},
      {"IMG.JPE", "jpg"},      {"scan.jfif", "jpg"},
      {"x.JpEg", "jpg"},       {"a.bmp", "bmp"},
      {"old.DIB", "bmp"},      {"anim.gif", "gif"},
      {"clip.WMF", "wmf"},     {"/p/2026-01-01/b.jpeg", "jpg"},  // the folder part is not the name
      {"two.dots.gif", "gif"},  {"shot.PNG", "png"},
      {"web.webp", "webp"},     {"phone.HEIC", "heic"},
      {"still.heif", "heic"},   {"new.Avif", "avif"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(PictureKindOfName(c.name), c.kind) << c.name;
  }
}

// A dot in the folder part does not count, nor does an extension with nothing before its dot.
TEST(PictureKindOfNameTest, OtherNamesAreNoPictures) {
  const NameCase cases[] = {
      {"notes.txt", ""}, {"jpg", ""},          {".jpg", ""}, {"a.jpg.txt", ""},
      {"a.jpegx", ""},   {"a.jp", ""},         {"a.", ""},   {"dir.jpg/readme", ""},
      {"film.mp4", ""},  {"a.j\xc3\xa9g", ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(PictureKindOfName(c.name), c.kind) << c.name;
  }
}

TEST(PictureKindNamesTest, EachKindOnceInTableOrder) {
  const std::vector<std::string_view> kinds = PictureKindNames();
  // Stops the test here on a short list, since the indexing and begin() + 4 below need four
  // entries.
  ASSERT_GE(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], "bmp");
  EXPECT_EQ(kinds[1], "gif");
  EXPECT_EQ(kinds[2], "jpg");
  EXPECT_EQ(kinds[3], "wmf");
  // The Linux programs' newer kinds come after the saver's four.
  EXPECT_EQ(std::vector<std::string_view>(kinds.begin() + 4, kinds.end()),
            (std::vector<std::string_view>{"png", "webp", "heic", "avif"}));
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    for (std::size_t j = i + 1; j < kinds.size(); ++j) EXPECT_NE(kinds[i], kinds[j]);
  }
}

}  // namespace
}  // namespace glyph
