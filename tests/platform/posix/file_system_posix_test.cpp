/*
 * Runs PosixFileSystem against real temporary folders, with the backslash paths and UTF-16 names
 * that the program uses. The tests cover attributes, wildcard listings and the error text kept
 * after a failure. Most listings go through ListAll, which drains and sorts them so that they can
 * be compared with a fixed list. The later tests build their own folders for odd entries and for
 * names that are not plain ASCII.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/posix/file_system_posix.h"
#include "platform/posix/posix_path.h"
#include "base/utf.h"
#include "support/temp_folder.h"

namespace glyph::posix {
namespace {

using testing::TempFolder;
using Names = std::vector<std::u16string>;

std::u16string ProgramPath(const std::filesystem::path& path) {
  return Utf8ToUtf16(path.string());
}

// Every name of a listing, sorted (a POSIX folder lists in no fixed order);
// a listing that could not start gives the single name "<null>".
Names ListAll(PosixFileSystem& files, const std::u16string& pattern, std::uint32_t mask) {
  const std::unique_ptr<FileListing> listing = files.List(pattern, mask);
  if (!listing) return {u"<null>"};
  Names names;
  bool failed = false;
  // An empty name ends the loop after the last entry and after an error alike, so the flag is
  // checked once the loop is over.
  for (std::u16string name = listing->Next(&failed); !name.empty(); name = listing->Next(&failed)) {
    names.push_back(name);
  }
  EXPECT_FALSE(failed);
  // The sort goes by code unit, so capitals come first: the expected lists put B.BMP before a.bmp.
  std::sort(names.begin(), names.end());
  return names;
}

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // folder path.
    ASSERT_FALSE(temp_.path().empty());
    temp_.File("a.bmp");
    temp_.File("B.BMP");
    temp_.File("locked.bmp", 0444);
    temp_.File("owner-read-only.gif", 0466);  // others may write; the owner may not
    temp_.File(".hidden.bmp");
    temp_.File("noext");
    temp_.Folder("sub.bmp");
    temp_.Folder(".git");
    // The path keeps its forward slashes, and the tests add a backslash and a name, so most
    // patterns mix both kinds.
    folder_ = ProgramPath(temp_.path());
  }

  TempFolder temp_;
  std::u16string folder_;
  PosixFileSystem files_;
};

TEST_F(PosixFileSystemTest, AttributeValuesOfFilesAndFolders) {
  struct Case {
    const char* name;
    std::uint32_t expected;
  };
  // The 0466 file shows that write permission for others does not lift the read-only bit. The dot
  // entries begin with a dot but do not count as hidden.
  const Case cases[] = {
      {"a.bmp", 0},
      {"locked.bmp", kAttrReadOnly},
      {"owner-read-only.gif", kAttrReadOnly},
      {".hidden.bmp", kAttrHidden},
      {"sub.bmp", kAttrDirectory},
      {".git", kAttrDirectory | kAttrHidden},
      {".", kAttrDirectory},
      {"..", kAttrDirectory},
  };
  for (const Case& c : cases) {
    const std::optional<std::uint32_t> value =
        files_.Attributes(folder_ + u"\\" + Utf8ToUtf16(c.name));
    // The value is read on the next line, so a missing one has to end the test here.
    ASSERT_TRUE(value.has_value()) << c.name;
    EXPECT_EQ(*value, c.expected) << c.name;
  }
}

TEST_F(PosixFileSystemTest, AttributesOfAMissingFileFailWithItsMessage) {
  EXPECT_FALSE(files_.Attributes(folder_ + u"\\missing.bmp").has_value());
  // The expected text comes from strerror because its wording depends on the C library.
  EXPECT_EQ(files_.LastErrorText(), Utf8ToUtf16(std::strerror(ENOENT)));
}

TEST_F(PosixFileSystemTest, MasksYieldFilesAndOnlyWithTheDirectoryBitFolders) {
  struct Case {
    std::u16string wildcard;
    std::uint32_t mask;
    Names expected;
  };
  // Masks 1 and 32 give the same names as 0, and a read-only file needs no bit to be listed. Mask
  // 16 adds folders to the files and does not replace them; with *.* that includes the two dot
  // entries. The hidden file and the hidden folder appear under no mask.
  const Case cases[] = {
      {u"*.bmp", 0, {u"B.BMP", u"a.bmp", u"locked.bmp"}},
      {u"*.bmp", 1, {u"B.BMP", u"a.bmp", u"locked.bmp"}},
      {u"*.bmp", 32, {u"B.BMP", u"a.bmp", u"locked.bmp"}},
      {u"*.bmp", 16, {u"B.BMP", u"a.bmp", u"locked.bmp", u"sub.bmp"}},
      {u"*.*", 16,
       {u".", u"..", u"B.BMP", u"a.bmp", u"locked.bmp", u"noext", u"owner-read-only.gif",
        u"sub.bmp"}},
      {u"*.*", 0, {u"B.BMP", u"a.bmp", u"locked.bmp", u"noext", u"owner-read-only.gif"}},
      {u"?.bmp", 0, {u"B.BMP", u"a.bmp"}},
      {u"A.BMP", 0, {u"a.bmp"}},
      {u"*.wmf", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListAll(files_, folder_ + u"\\" + c.wildcard, c.mask), c.expected)
        << "mask " << c.mask << ", wildcard of length " << c.wildcard.size();
  }
}

TEST_F(PosixFileSystemTest, SeparatorsOfEitherKindAndDoubledOnesListTheSameFolder) {
  const Names expected = {u"B.BMP", u"a.bmp", u"locked.bmp"};
  std::u16string backslashed = folder_;
  // The temporary path has forward slashes throughout; this copy has none, so the whole path down
  // from the root must be translated.
  std::replace(backslashed.begin(), backslashed.end(), u'/', u'\\');
  for (const std::u16string& pattern :
       {folder_ + u"\\*.bmp", folder_ + u"/*.bmp", folder_ + u"\\\\*.bmp", folder_ + u"\\/\\*.bmp",
        backslashed + u"\\*.bmp"}) {
    EXPECT_EQ(ListAll(files_, pattern, 0), expected);
  }
  EXPECT_EQ(files_.Attributes(folder_ + u"\\\\locked.bmp"), std::optional<std::uint32_t>(1));
}

TEST_F(PosixFileSystemTest, AFolderThatCannotBeListedGivesNoListing) {
  EXPECT_EQ(files_.List(folder_ + u"\\missing\\*.bmp", 0), nullptr);
  EXPECT_EQ(files_.LastErrorText(), Utf8ToUtf16(std::strerror(ENOENT)));
  // Here a file stands where the folder should be. The error text belongs to the latest failure,
  // so each one is compared before the next call.
  EXPECT_EQ(files_.List(folder_ + u"\\a.bmp\\*.*", 16), nullptr);
  EXPECT_EQ(files_.LastErrorText(), Utf8ToUtf16(std::strerror(ENOTDIR)));
}

TEST_F(PosixFileSystemTest, AListingEndsWithEmptyNamesForEver) {
  const std::unique_ptr<FileListing> listing = files_.List(folder_ + u"\\a.bmp", 0);
  ASSERT_NE(listing, nullptr);
  // Starting from true shows that a successful Next clears the flag.
  bool failed = true;
  EXPECT_EQ(listing->Next(&failed), u"a.bmp");
  EXPECT_FALSE(failed);
  EXPECT_EQ(listing->Next(&failed), u"");
  // A second call past the end must give the empty name again, without an error.
  EXPECT_EQ(listing->Next(&failed), u"");
  EXPECT_FALSE(failed);
}

TEST(PosixFileSystemEntriesTest, OddEntriesAreNotListedAndDoNotEndTheListing) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  temp.File("a.bmp");
  temp.File("z.bmp");
  const std::string folder = temp.path().string();
  ASSERT_EQ(mkfifo((folder + "/pipe.bmp").c_str(), 0644), 0);
  // A relative link target is looked up from the folder that holds the link, so this names the
  // a.bmp beside it.
  ASSERT_EQ(symlink("a.bmp", (folder + "/link.bmp").c_str()), 0);
  ASSERT_EQ(symlink("gone.bmp", (folder + "/broken.bmp").c_str()), 0);
  PosixFileSystem files;
  const std::u16string programFolder = Utf8ToUtf16(folder);
  // The link is listed under its own name because it leads to a regular file; the pipe and the
  // link without a target are left out.
  EXPECT_EQ(ListAll(files, programFolder + u"\\*.bmp", 0),
            (Names{u"a.bmp", u"link.bmp", u"z.bmp"}));
  // The pipe still has attributes when asked for by name, although the listing passes over it.
  EXPECT_EQ(files.Attributes(programFolder + u"\\pipe.bmp"), std::optional<std::uint32_t>(kAttrSystem));
  EXPECT_EQ(files.Attributes(programFolder + u"\\link.bmp"), std::optional<std::uint32_t>(0));
}

TEST(PosixFileSystemEntriesTest, NamesRoundTripAsUtf16) {
  TempFolder temp;
  ASSERT_FALSE(temp.path().empty());
  const std::filesystem::path japanese = temp.Folder("画像");
  temp.File("画像/写真.jpg", 0444);
  PosixFileSystem files;
  const std::u16string folder = Utf8ToUtf16(japanese.string());
  // The capital extension in the pattern finds the lower-case one on disk, also behind a name that
  // is not ASCII.
  EXPECT_EQ(ListAll(files, folder + u"\\*.JPG", 0), Names{u"写真.jpg"});
  EXPECT_EQ(files.Attributes(folder + u"\\写真.jpg"), std::optional<std::uint32_t>(kAttrReadOnly));
}

// Names of any bytes, in folders of any bytes: each is listed as the text
// FileNameToUtf16 makes of it, and that text, made a path again, names the
// file.
TEST(PosixFileSystemEntriesTest, NamesThatAreNotUtf8AreListedAndNameTheirFiles) {
  const char* const names[] = {
      "caf\xE9.jpg",           // Latin-1
      "\x89\xE6\x91\x9C.jpg",  // Shift_JIS
      "line\nbreak.jpg",       // a newline
      "\x1B[31mred.jpg",       // an escape sequence
      "\xC0\xAF.jpg",          // an overlong '/'
      "\xED\xA0\x80.jpg",      // the UTF-8 form of a surrogate
      "写真.jpg",
  };
  for (const char* folderName : {"plain", "fold\xE9r", "\x89\xE6\x91\x9C"}) {
    // Each round has a fresh temporary folder, so the listing holds just the names of this round.
    TempFolder temp;
    ASSERT_FALSE(temp.path().empty());
    const std::filesystem::path folder = temp.Folder(folderName);
    Names expected;
    for (const char* name : names) {
      temp.File(std::string(folderName) + "/" + name, 0444);
      expected.push_back(FileNameToUtf16(name));
    }
    // ListAll sorts by the converted text, so the expected names must be sorted after conversion
    // as well.
    std::sort(expected.begin(), expected.end());
    PosixFileSystem files;
    // The folder name may not be UTF-8 either, so it goes through the file name conversion and not
    // through Utf8ToUtf16.
    const std::u16string programFolder = FileNameToUtf16(folder.string());
    EXPECT_EQ(ListAll(files, programFolder + u"\\*.jpg", 0), expected) << folderName;
    for (const std::u16string& listed : expected) {
      const std::u16string path = programFolder + u"\\" + listed;
      EXPECT_EQ(files.Attributes(path), std::optional<std::uint32_t>(kAttrReadOnly))
          << Utf16ToFileName(path);
      // The way back must give the original bytes, including those that are not valid UTF-8.
      EXPECT_EQ(PosixPathOf(path), folder.string() + "/" + Utf16ToFileName(listed));
    }
  }
}

}  // namespace
}  // namespace glyph::posix
