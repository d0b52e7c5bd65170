/*
 * Drives the folder scan against a fake file system and compares both the catalogue it leaves and
 * the exact listing calls it makes. A scan empties the catalogue, then runs three passes for the
 * attribute values 0, 32 and 1, listing each enabled kind in turn and appending the paths that
 * match, and sorts what it gathered. FolderExists is a separate question with its own way of
 * trimming the folder text. The fake's faults and its record of calls are set up per test, so no
 * state passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "catalog/catalog.h"
#include "support/fake_file_system.h"

namespace glyph {
namespace {

using testing::FakeFileSystem;
using Paths = std::vector<std::u16string>;

constexpr std::uint32_t kCompressed = 0x800;
constexpr std::uint32_t kNotIndexed = 0x2000;

// The kind switches and the catalogue a scan works on.
struct ScanState {
  // Value-initialised, so a fresh state has every kind off. The slots stand for bmp, gif, jpg and
  // wmf in that order, and a slot counts as on only at exactly 1.
  KindSwitches kindEnabled{};
  glyph::Catalogue catalogue;
};

ScanState AllKindsOn() {
  ScanState state;
  state.kindEnabled = {1, 1, 1, 1};
  return state;
}

void ScanFolder(ScanState& state, FileSystem& files, std::u16string_view folder) {
  glyph::ScanFolder(state.catalogue, files, folder, state.kindEnabled);
}

// The catalogue entries 1..Count().
Paths Catalogue(const ScanState& state) { return state.catalogue.Paths(); }

struct FileEntry {
  std::u16string name;
  std::uint32_t attributes;
};

// ---- FolderExists ---------------------------------------------------------

TEST(FolderExistsTest, AsksForEverythingWithTheDirectoryMask) {
  FakeFileSystem files;
  files.AddRoot(u"C:\\Pics");
  EXPECT_TRUE(FolderExists(files, u"C:\\Pics"));
  EXPECT_TRUE(FolderExists(files, u"C:\\Pics\\"));
  EXPECT_TRUE(FolderExists(files, u"C:\\Pics   "));
  // All three spellings must lead to the same single listing: a trailing separator is not doubled
  // and trailing blanks are dropped, unlike in ScanFolder, which keeps the text as given.
  const std::vector<FakeFileSystem::Call> expected(3, {u"C:\\Pics\\*.*", kAttrDirectory});
  EXPECT_EQ(files.listCalls, expected);
}

TEST(FolderExistsTest, FalseWhenTheListingYieldsNothingOrFails) {
  struct Case {
    const char* what;
    std::u16string folder;
    bool exists;
  };
  FakeFileSystem files;
  files.AddRoot(u"C:\\Empty");          // only its dot entries
  files.AddRoot(u"E:");                 // a drive root with nothing in it
  files.Add(u"F:\\secret.bmp", kAttrHidden);
  files.Add(u"G:\\a.bmp", 0);
  files.Add(u"C:\\Locked\\a.bmp", 0);
  files.unlistableFolders.insert(u"C:\\Locked");
  // The answer is whether the listing yields any entry. An empty folder passes through its dot
  // entry, which a drive root lacks, so the bare E: is reported as missing. A hidden file does not
  // help, because the directory mask does not ask for hidden names.
  const Case cases[] = {
      {"empty folder: the dot entry", u"C:\\Empty", true},
      {"missing folder", u"C:\\Missing", false},
      {"empty drive root", u"E:\\", false},
      {"drive root with only a hidden file", u"F:\\", false},
      {"drive root with a file", u"G:\\", true},
      {"folder that cannot be listed", u"C:\\Locked", false},
      {"a file, not a folder", u"G:\\a.bmp", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FolderExists(files, c.folder), c.exists) << c.what;
  }
}

// ---- ScanFolder: passes, kinds and attributes -----------------------------

struct ScanCase {
  const char* what;
  std::vector<FileEntry> files;           // in listing order
  std::array<std::int16_t, 4> kinds;
  Paths expected;                        // sorted catalogue
};

TEST(ScanFolderTest, TakesAFileOnlyInThePassOfItsWholeAttributeValue) {
  // The whole attribute value is compared with the pass, not tested bit by bit: read-only with
  // archive is 1 + 32 = 33, which equals none of 0, 32 and 1, so ra.bmp is never taken.
  const ScanCase cases[] = {
      {"no attribute, archive and read-only are all taken, then sorted",
       {{u"c.gif", kAttrReadOnly}, {u"b.jpg", kAttrArchive}, {u"a.bmp", 0}},
       {1, 1, 1, 1},
       {u"D:\\Pics\\a.bmp", u"D:\\Pics\\b.jpg", u"D:\\Pics\\c.gif"}},
      {"any further bit keeps a file out",
       {{u"ra.bmp", kAttrReadOnly | kAttrArchive},
        {u"hidden.bmp", kAttrHidden},
        {u"hidden-archive.gif", kAttrHidden | kAttrArchive},
        {u"system.jpg", kAttrSystem},
        {u"compressed.wmf", kAttrArchive | kCompressed},
        {u"unindexed.bmp", kNotIndexed},
        {u"folder.bmp", kAttrDirectory},
        {u"plain.wmf", 0}},
       {1, 1, 1, 1},
       {u"D:\\Pics\\plain.wmf"}},
      {"a kind switched off by 0",
       {{u"a.bmp", 0}, {u"b.gif", 0}, {u"c.jpg", kAttrArchive}, {u"d.wmf", kAttrReadOnly}},
       {1, 0, 1, 1},
       {u"D:\\Pics\\a.bmp", u"D:\\Pics\\c.jpg", u"D:\\Pics\\d.wmf"}},
      {"a kind switched off by 2",
       {{u"a.bmp", 0}, {u"b.gif", 0}, {u"c.jpg", kAttrArchive}, {u"d.wmf", kAttrReadOnly}},
       {1, 2, 1, 1},
       {u"D:\\Pics\\a.bmp", u"D:\\Pics\\c.jpg", u"D:\\Pics\\d.wmf"}},
      {"only exactly 1 switches a kind on",
       {{u"a.bmp", 0}, {u"b.gif", 0}, {u"c.jpg", 0}, {u"d.wmf", 0}},
       {-1, 3, 1, 0},
       {u"D:\\Pics\\c.jpg"}},
      {"the wildcard matches either case of the extension",
       {{u"UP.BMP", 0}, {u"x.bmp.txt", 0}, {u"y.jpeg", 0}},
       {1, 1, 1, 1},
       {u"D:\\Pics\\UP.BMP"}},
      {"one picture", {{u"only.jpg", kAttrArchive}}, {1, 1, 1, 1}, {u"D:\\Pics\\only.jpg"}},
      {"no qualifying file", {{u"notes.txt", 0}}, {1, 1, 1, 1}, {}},
  };
  for (const ScanCase& c : cases) {
    FakeFileSystem files;
    files.AddRoot(u"D:\\Pics");
    for (const FileEntry& f : c.files) files.Add(u"D:\\Pics\\" + f.name, f.attributes);
    ScanState state;
    state.kindEnabled = c.kinds;
    ScanFolder(state, files, u"D:\\Pics");
    EXPECT_EQ(Catalogue(state), c.expected) << c.what;
  }
}

TEST(ScanFolderTest, ListsTheEnabledKindsInOrderOncePerPass) {
  FakeFileSystem files;
  files.AddRoot(u"D:\\Pics");
  ScanState state = AllKindsOn();
  state.kindEnabled[2] = 0;
  ScanFolder(state, files, u"D:\\Pics");
  // The pass is the outer loop and the kind the inner one, giving 3 x 3 = 9 calls. A disabled kind
  // costs no listing, and the exact comparison also shows that the scan does not probe the folder
  // beforehand.
  std::vector<FakeFileSystem::Call> expected;
  for (std::uint32_t mask : {0u, 32u, 1u}) {
    for (const char16_t* kind : {u"bmp", u"gif", u"wmf"}) {
      expected.push_back({u"D:\\Pics\\*." + std::u16string(kind), mask});
    }
  }
  EXPECT_EQ(files.listCalls, expected);
}

TEST(ScanFolderTest, EmptyFolderTextAsksTheHostNothing) {
  FakeFileSystem files;
  ScanState state = AllKindsOn();
  // Without an old entry, a count of 0 could not show that the catalogue is emptied even when
  // there is no folder to scan.
  state.catalogue.Append(u"old");
  ScanFolder(state, files, u"");
  EXPECT_EQ(state.catalogue.Count(), 0);
  EXPECT_TRUE(files.listCalls.empty());
  EXPECT_TRUE(files.attributeCalls.empty());
}

TEST(ScanFolderTest, ARescanReplacesTheCatalogue) {
  FakeFileSystem files;
  for (const char16_t* name : {u"a.bmp", u"b.bmp", u"c.bmp"}) files.Add(u"D:\\Old\\" + std::u16string(name), 0);
  files.Add(u"D:\\New\\z.gif", 0);
  files.AddRoot(u"D:\\Empty");
  ScanState state = AllKindsOn();
  ScanFolder(state, files, u"D:\\Old");
  ASSERT_EQ(state.catalogue.Count(), 3);
  ScanFolder(state, files, u"D:\\New");
  EXPECT_EQ(Catalogue(state), Paths{u"D:\\New\\z.gif"});
  ScanFolder(state, files, u"D:\\Empty");
  EXPECT_EQ(state.catalogue.Count(), 0);
  ScanFolder(state, files, u"D:\\Missing");
  EXPECT_EQ(state.catalogue.Count(), 0);
}

// ---- The folder text is used unchanged ------------------------------------

TEST(ScanFolderTest, FolderTextIsUsedUnchanged) {
  struct Case {
    const char* what;
    std::u16string folder;
    std::u16string firstPattern;
    Paths expected;
  };
  // A separator is put between folder and name even if the folder already ends in one, so a
  // trailing separator comes out doubled in the pattern and in the stored path alike.
  const Case cases[] = {
      {"plain folder", u"C:\\Pics", u"C:\\Pics\\*.bmp", {u"C:\\Pics\\a.bmp"}},
      {"trailing separator", u"C:\\Pics\\", u"C:\\Pics\\\\*.bmp", {u"C:\\Pics\\\\a.bmp"}},
      {"drive root", u"C:\\", u"C:\\\\*.bmp", {u"C:\\\\root.bmp"}},
      {"trailing blanks are kept", u"C:\\Pics  ", u"C:\\Pics  \\*.bmp", {}},
  };
  for (const Case& c : cases) {
    FakeFileSystem files;
    files.Add(u"C:\\Pics\\a.bmp", 0);
    files.Add(u"C:\\root.bmp", 0);
    ScanState state = AllKindsOn();
    ScanFolder(state, files, c.folder);
    // Has to end the test on an empty list, since calling front() on an empty vector is undefined.
    ASSERT_FALSE(files.listCalls.empty()) << c.what;
    EXPECT_EQ(files.listCalls.front().text, c.firstPattern) << c.what;
    EXPECT_EQ(Catalogue(state), c.expected) << c.what;
  }
}

// ---- CollectFiles: failures end one pattern only --------------------------

TEST(CollectFilesTest, AFailureEndsItsPatternAndTheScanGoesOn) {
  struct Case {
    const char* what;
    void (*inject)(FakeFileSystem&);
    Paths expected;
  };
  // Each fault ends the *.bmp pattern where it strikes, so a3.bmp is missing in every case, while
  // g.gif from the next pattern is still found. A name delivered together with the failure counts:
  // a2.bmp stays in the third case.
  const Case cases[] = {
      {"the listing fails after one name",
       [](FakeFileSystem& f) { f.failListingAfter[u"*.bmp"] = 1; },
       {u"D:\\P\\a1.bmp", u"D:\\P\\g.gif"}},
      {"a file vanishes before its attribute query",
       [](FakeFileSystem& f) { f.vanishedNames.insert(u"a2.bmp"); },
       {u"D:\\P\\a1.bmp", u"D:\\P\\g.gif"}},
      {"the listing fails along with the second name",
       [](FakeFileSystem& f) { f.failWithNameAt[u"*.bmp"] = 1; },
       {u"D:\\P\\a1.bmp", u"D:\\P\\a2.bmp", u"D:\\P\\g.gif"}},
      {"the listing fails before the first name",
       [](FakeFileSystem& f) { f.failListingAfter[u"*.bmp"] = 0; },
       {u"D:\\P\\g.gif"}},
  };
  for (const Case& c : cases) {
    FakeFileSystem files;
    for (const char16_t* name : {u"a1.bmp", u"a2.bmp", u"a3.bmp", u"g.gif"}) {
      files.Add(u"D:\\P\\" + std::u16string(name), 0);
    }
    c.inject(files);
    ScanState state = AllKindsOn();
    ScanFolder(state, files, u"D:\\P");
    EXPECT_EQ(Catalogue(state), c.expected) << c.what;
  }
}

TEST(CollectFilesTest, AppendsAfterTheEntriesAlreadyThere) {
  FakeFileSystem files;
  files.Add(u"D:\\P\\b.bmp", kAttrArchive);
  files.Add(u"D:\\P\\a.bmp", 0);
  ScanState state;
  // The leading x stays first although D sorts before it, so CollectFiles by itself neither clears
  // nor sorts. The mask 32 leaves out a.bmp, whose attribute value is 0.
  state.catalogue.Append(u"x");
  CollectFiles(state.catalogue, files, u"D:\\P\\*.bmp", 32);
  EXPECT_EQ(Catalogue(state), (Paths{u"x", u"D:\\P\\b.bmp"}));
  EXPECT_EQ(files.listCalls, (std::vector<FakeFileSystem::Call>{{u"D:\\P\\*.bmp", 32}}));
}

// ---- The 32767 cap ----------------------------------------------------------

TEST(CollectFilesTest, StopsAtTheCapWithAValidSortedCatalogue) {
  FakeFileSystem files;
  files.AddRoot(u"D:\\Many");
  // More pictures than the cap, over two kinds and two passes, listed in
  // descending order so that the sort has work to do.
  for (int i = 33000; i >= 1; --i) {
    // Adding 100000 gives each stem six digits, so text order is the same as number order.
    const std::string digits = std::to_string(100000 + i);
    const std::u16string stem(digits.begin(), digits.end());
    // Two thirds of the files have attribute 0, so the first pass takes 22000. The archive pass
    // adds 5500 bmp files and then reaches the cap of 32767 after 5267 of its 5500 gif files.
    files.Add(u"D:\\Many\\" + stem + (i % 2 ? u".bmp" : u".gif"), i % 3 ? 0u : std::uint32_t{kAttrArchive});
  }
  ScanState state = AllKindsOn();
  ScanFolder(state, files, u"D:\\Many");
  ASSERT_EQ(state.catalogue.Count(), kMaxPictures);
  const Paths catalogue = Catalogue(state);
  EXPECT_TRUE(std::is_sorted(catalogue.begin(), catalogue.end()));
  // A set drops repeats, so equal sizes mean no picture was taken twice.
  EXPECT_EQ(std::set<std::u16string>(catalogue.begin(), catalogue.end()).size(), catalogue.size());
  for (const std::u16string& path : catalogue) {
    ASSERT_TRUE(files.Attributes(path).has_value());
  }

  // A full catalogue takes nothing more, and the count never wraps.
  CollectFiles(state.catalogue, files, u"D:\\Many\\*.bmp", 0);
  EXPECT_EQ(state.catalogue.Count(), kMaxPictures);
}

}  // namespace
}  // namespace glyph
