#include <gtest/gtest.h>

#include <vector>

#include "catalog/catalog.h"
#include "platform/posix/file_system_posix.h"
#include "base/utf.h"
#include "support/temp_folder.h"

namespace glyph::posix {
namespace {

using testing::TempFolder;
using Paths = std::vector<std::u16string>;

// The catalogue over a real folder: read-only files are taken in the third
// pass, hidden files and folders never, and the result is sorted.
TEST(PosixCatalogueTest, ScanFolderTakesFilesAndReadOnlyFilesOfARealFolder) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  temp.File("c.gif", 0444);
  temp.File("b.jpg");
  temp.File("a.bmp");
  temp.File("D.WMF", 0400);
  temp.File(".hidden.bmp");
  temp.File("skip.png");
  temp.Folder("folder.jpg");
  PosixFileSystem files;
  const std::u16string folder = Utf8ToUtf16(temp.path().string());
  Catalogue catalogue;

  ASSERT_TRUE(FolderExists(files, folder));
  ScanFolder(catalogue, files, folder, KindSwitches{1, 1, 1, 1});
  EXPECT_EQ(catalogue.Paths(), (Paths{folder + u"\\D.WMF", folder + u"\\a.bmp", folder + u"\\b.jpg",
                              folder + u"\\c.gif"}));
}

TEST(PosixCatalogueTest, FolderExistsForRealFolders) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  PosixFileSystem files;
  const std::u16string folder = Utf8ToUtf16(temp.path().string());
  EXPECT_TRUE(FolderExists(files, folder));              // the dot entry
  EXPECT_TRUE(FolderExists(files, folder + u"\\  "));
  EXPECT_FALSE(FolderExists(files, folder + u"\\missing"));
}

}  // namespace
}  // namespace glyph::posix
