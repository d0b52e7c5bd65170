/*
 * Runs Win32FileSystem against real files in a scratch folder and compares its listings, attribute
 * values and error texts with what Windows itself reports. SetUp creates files that differ in
 * their attributes, List opens a listing for a pattern and a mask, and Drain empties it for
 * comparison. The filter behind the listings, Yields, is also checked alone with made-up attribute
 * values, so those cases need no files.
 */
#include "platform/win32/win32_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/win32/win32_test_support.h"

namespace glyph::win32 {
namespace {

using test::ScratchFolder;
using test::Wide;
using test::WriteBytes;
using Names = std::set<std::u16string>;

// Collects the names in a set, because the file system promises no order. An empty name ends the
// loop, and the flag is looked at afterwards so that a listing broken off early does not pass for
// a complete one.
Names Drain(FileListing& listing) {
  Names names;
  bool failed = false;
  for (std::u16string name = listing.Next(&failed); !name.empty(); name = listing.Next(&failed)) {
    names.insert(name);
  }
  EXPECT_FALSE(failed);
  return names;
}

// Gives the tests six files with different attributes and a folder that is also named .bmp, so a
// filter that went by name alone would let the folder through.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const struct {
      const char16_t* name;
      DWORD attributes;
    } files[] = {
        {u"a.bmp", FILE_ATTRIBUTE_NORMAL},
        {u"b.jpg", FILE_ATTRIBUTE_ARCHIVE},
        {u"c.gif", FILE_ATTRIBUTE_READONLY},
        {u"d.bmp", FILE_ATTRIBUTE_HIDDEN},
        {u"e.bmp", FILE_ATTRIBUTE_SYSTEM},
        {u"f.bmp", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE},
    };
    for (const auto& f : files) {
      const std::u16string path = folder / f.name;
      // The bytes are written before the attributes are set, since a file already marked read-only
      // could not be opened for writing.
      ASSERT_TRUE(WriteBytes(path, {1, 2, 3}));
      ASSERT_TRUE(SetFileAttributesW(Wide(path), f.attributes));
    }
    ASSERT_TRUE(CreateDirectoryW(Wide(folder / u"sub.bmp"), nullptr));
  }
  std::u16string Pattern(const std::u16string& mask) const { return folder / mask; }

  ScratchFolder folder;
  Win32FileSystem files;
};

TEST_F(FileSystemTest, OrdinaryMasksYieldFilesButNeverHiddenSystemOrFolders) {
  // The masks are none, read-only (1) and archive (32). They give the same names because ordinary
  // files come through whether or not the mask has their bits.
  for (std::uint32_t mask : {0u, 1u, 32u}) {
    auto listing = files.List(Pattern(u"*.*"), mask);
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(Drain(*listing), (Names{u"a.bmp", u"b.jpg", u"c.gif", u"f.bmp"})) << mask;
  }
}

TEST_F(FileSystemTest, DirectoryMaskAddsFoldersAndDotEntries) {
  auto listing = files.List(Pattern(u"*.*"), kAttrDirectory);
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(Drain(*listing),
            (Names{u".", u"..", u"sub.bmp", u"a.bmp", u"b.jpg", u"c.gif", u"f.bmp"}));
}

TEST_F(FileSystemTest, WildcardSelectsByExtensionAndDoubledSeparatorsWork) {
  // Two backslashes stand between folder and mask, as when a mask is joined to a path that already
  // ends in one. The folder sub.bmp fits the pattern but stays out under mask 0.
  auto listing = files.List(folder.Path() + u"\\\\*.bmp", 0);
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(Drain(*listing), (Names{u"a.bmp", u"f.bmp"}));
}

TEST_F(FileSystemTest, AttributesAreTheFileSystemsWithNormalAsZero) {
  struct Case {
    const char16_t* name;
    std::uint32_t mustHave, mustLack;
  } cases[] = {
      {u"a.bmp", 0, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrDirectory},
      {u"c.gif", kAttrReadOnly, kAttrHidden | kAttrSystem | kAttrDirectory},
      {u"d.bmp", kAttrHidden, kAttrReadOnly | kAttrSystem},
      {u"e.bmp", kAttrSystem, kAttrReadOnly | kAttrHidden},
      {u"f.bmp", kAttrReadOnly, kAttrHidden | kAttrSystem},
      {u"sub.bmp", kAttrDirectory, kAttrReadOnly},
  };
  for (const Case& c : cases) {
    const auto value = files.Attributes(folder / c.name);
    ASSERT_TRUE(value.has_value()) << Utf16ToUtf8(c.name);
    EXPECT_EQ(*value & c.mustHave, c.mustHave) << Utf16ToUtf8(c.name);
    EXPECT_EQ(*value & c.mustLack, 0u) << Utf16ToUtf8(c.name);
    // The value is the system's own, except that NORMAL reads as none.
    const DWORD raw = GetFileAttributesW(Wide(folder / c.name));
    EXPECT_EQ(*value, raw == FILE_ATTRIBUTE_NORMAL ? 0u : raw) << Utf16ToUtf8(c.name);
    EXPECT_NE(*value, static_cast<std::uint32_t>(FILE_ATTRIBUTE_NORMAL));
  }
  EXPECT_EQ(*files.Attributes(folder / u"b.jpg") & kAttrArchive, kAttrArchive);
  std::printf("attribute values: a.bmp %u, b.jpg %u, c.gif %u, f.bmp %u\n",
              *files.Attributes(folder / u"a.bmp"), *files.Attributes(folder / u"b.jpg"),
              *files.Attributes(folder / u"c.gif"), *files.Attributes(folder / u"f.bmp"));
}

TEST_F(FileSystemTest, MissingFileHasNoAttributesAndAMessage) {
  EXPECT_FALSE(files.Attributes(folder / u"missing.bmp").has_value());
  const std::u16string text = files.LastErrorText();
  EXPECT_FALSE(text.empty());
  // Windows ends its system messages with a line break, which must be gone here.
  EXPECT_NE(text.back(), u'\n');
}

TEST_F(FileSystemTest, PatternMatchingNothingIsAnEmptyListingButAMissingFolderFails) {
  auto none = files.List(Pattern(u"*.wmf"), 0);
  ASSERT_NE(none, nullptr);
  // Starts as true to prove that reaching the end clears it.
  bool failed = true;
  EXPECT_EQ(none->Next(&failed), u"");
  EXPECT_FALSE(failed);
  EXPECT_EQ(none->Next(&failed), u"");  // stays at its end

  EXPECT_EQ(files.List(folder / u"no such folder\\*.*", kAttrDirectory), nullptr);
  EXPECT_FALSE(files.LastErrorText().empty());
  EXPECT_EQ(files.List(u"C:\\bad<name\\*.*", 0), nullptr);
  // A drive letter that is not in use.
  const DWORD drives = GetLogicalDrives();
  // Bit 0 of the drive mask is A, so this goes from Z (25) down to D (3) and tries the first free
  // letter. If none is free, nothing is checked.
  for (int letter = 25; letter >= 3; --letter) {
    if (drives & (1u << letter)) continue;
    const std::u16string pattern = std::u16string(1, u'A' + letter) + u":\\*.*";
    EXPECT_EQ(files.List(pattern, kAttrDirectory), nullptr) << Utf16ToUtf8(pattern);
    break;
  }
}

TEST(FileSystemFilter, MasksFollowTheDosRules) {
  struct Case {
    DWORD attributes;
    std::uint32_t mask;
    bool yielded;
  } cases[] = {
      {FILE_ATTRIBUTE_NORMAL, 0, true},
      {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY, 1, true},
      {FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, 32, true},
      {FILE_ATTRIBUTE_DIRECTORY, 0, false},
      {FILE_ATTRIBUTE_DIRECTORY, 16, true},
      {FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN, 16, false},
      {FILE_ATTRIBUTE_HIDDEN, 2 | 16, false},
      {FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, 4 | 32, false},
  };
  // Bits 2 and 4 in a mask do not bring hidden or system entries in: a hidden file under 2 + 16 is
  // still refused, and so is a hidden folder under 16.
  for (const Case& c : cases) {
    EXPECT_EQ(Win32FileSystem::Yields(c.attributes, c.mask), c.yielded)
        << c.attributes << " under " << c.mask;
  }
}

}  // namespace
}  // namespace glyph::win32
