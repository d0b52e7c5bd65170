/*
 * Writes art to PNG files with WriteArtPng, reads them back with ReadPng and compares the pixels,
 * either with one print of the whole text on a MemorySurface or with a colour given for each cell.
 * Other tests check the error text when no file can be made and what is left in the folder
 * afterwards. Each test builds its own FakeFont of 2 x 3 pixel cells and its own TempFolder, so
 * none depends on another.
 */
#include "art/command/art_png.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "art/art_charset.h"
#include "png_reader.h"
#include "temp_folder.h"
#include "fake_pictures.h"
#include "support/fake_text.h"

namespace glyph::art {
namespace {

using fakes::ReadPng;
using fakes::TempFolder;
using glyph::testing::FakeFont;

// 70 rows of 5 columns, so the art spans three bands; rows differ so that
// a band printed at the wrong height shows.
std::string Art() {
  const char codes[] = {'\xDB', '\xB2', '\xB1', '\xB0', ' '};
  std::string art;
  for (int r = 0; r < 70; ++r) {
    // The break goes between rows only, so the text ends with a cell and holds exactly 70 rows.
    if (r) art += "\r\n";
    // Each row is the one above shifted by a cell: row 0 starts with the full block, row 1 starts
    // with \xB2 and has the full block last.
    for (int c = 0; c < 5; ++c) art += codes[(r + c) % 5];
  }
  return art;
}

TEST(ArtPngTest, ThePngIsWhatOnePrintOfTheWholeArtShows) {
  const FakeFont font(2, 3, {{u'█', 6}, {u'▓', 4}, {u'▒', 3}, {u'░', 1}});
  TempFolder folder;
  const std::string art = Art();
  struct Case {
    const char* name;
    Colour ink, background;
  };
  const Case cases[] = {{"as the saver: black on white", kBlack, kWhite},
                        {"inverted: white on black", kWhite, kBlack}};
  for (const Case& c : cases) {
    const std::string path = folder / "art.png";
    ASSERT_EQ(WriteArtPng(path, art, 5, ArtPrint{&font, 2, 3, c.ink, c.background}), "") << c.name;

    // 5 columns of 2 pixels by 70 rows of 3 make a surface of 10 x 210, printed in one go and so
    // free of band edges.
    MemorySurface whole(5 * 2, 70 * 3);
    whole.Clear(c.background);
    font.Print(whole, 0, 0, ArtTextToUtf16(art), c.ink, c.background);
    const MemorySurface png = ReadPng(path);
    ASSERT_EQ(png.Width(), whole.Width()) << c.name;
    ASSERT_EQ(png.Height(), whole.Height()) << c.name;
    for (int y = 0; y < png.Height(); ++y) {
      for (int x = 0; x < png.Width(); ++x) {
        ASSERT_EQ(png.Row(y)[x], whole.Row(y)[x]) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(ArtPngTest, ColourArtPrintsEachCellInItsOwnInkAcrossBands) {
  const FakeFont font(2, 3, {{u'█', 6}, {u'▓', 4}, {u'▒', 3}, {u'░', 1}});
  TempFolder folder;
  const std::string art = Art();
  std::vector<Colour> inks;
  // Splitting the cell number over two channels keeps all 350 inks distinct: cell 300 gives (44,
  // 1, 7).
  for (int cell = 0; cell < 70 * 5; ++cell) inks.push_back(MakeColour(cell % 256, cell / 256, 7));
  const std::string path = folder / "colour.png";
  ArtPrint print{&font, 2, 3, kBlack, kWhite, &inks};
  ASSERT_EQ(WriteArtPng(path, art, 5, print), "");
  const MemorySurface png = ReadPng(path);
  ASSERT_EQ(png.Height(), 70 * 3);
  // The full block of row r, column c inks its whole cell in that cell's colour.
  for (int r = 0; r < 70; ++r) {
    // Row 1 gives column 4; the outer remainder turns the 5 of rows 0, 5, 10 and so on into column
    // 0.
    const int c = (5 - r % 5) % 5;  // where Art() puts the full block
    const Colour ink = inks[static_cast<std::size_t>(r) * 5 + c];
    // This is the cell's bottom right pixel. Row 21 has its block in column 4, so pixel (9, 65)
    // must show the ink of cell 109.
    EXPECT_EQ(png.Row(r * 3 + 2)[c * 2 + 1], ColourToPixel(ink)) << "row " << r;
  }
}

TEST(ArtPngTest, AFileThatCannotBeMadeSaysWhyAndLeavesNothing) {
  const FakeFont font(2, 3, {});
  TempFolder folder;
  EXPECT_EQ(WriteArtPng(folder / "no/such/folder/art.png", "ab", 2, ArtPrint{&font, 2, 3}),
            "No such file or directory");
  EXPECT_EQ(WriteArtPng(folder / "x.png", "", 2, ArtPrint{&font, 2, 3}), "no art to print");
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(ArtPngTest, AnEarlierFileIsReplacedWhole) {
  const FakeFont font(2, 3, {{u'█', 6}});
  TempFolder folder;
  const std::string path = folder / "art.png";
  fakes::WriteFile(path, "an older file");
  ASSERT_EQ(WriteArtPng(path, "\xDB", 1, ArtPrint{&font, 2, 3}), "");
  const MemorySurface png = ReadPng(path);
  ASSERT_EQ(png.Width(), 2);
  EXPECT_EQ(png.Row(0)[0], 0u);
  // Only the picture is left: no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace glyph::art
