#pragma once
// What every FileSystem promises (platform/files.h), run against each
// implementation. A subject gives a fresh, empty folder and makes entries in
// it by its platform's own means:
//   FileSystem& Files();
//   std::u16string Folder() const;             // as the program spells it
//   std::u16string Separator() const;          // "\\" (or "/" natively)
//   void AddFile(const std::u16string& name);  // an ordinary file
//   void AddReadOnlyFile(const std::u16string& name);
//   void AddFolder(const std::u16string& name);
//   // A hidden file (the platform decides how); returns the name it has.
//   std::u16string AddHiddenFile(const std::u16string& stem);
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace glyph::testing {

template <typename Subject>
class FileSystemContract : public ::testing::Test {
 protected:
  using Names = std::vector<std::u16string>;

  void SetUp() override {
    subject_.AddFile(u"a.bmp");
    subject_.AddFile(u"B.BMP");
    subject_.AddReadOnlyFile(u"locked.bmp");
    subject_.AddFile(u"notes.txt");
    subject_.AddFolder(u"sub.bmp");
    hidden_ = subject_.AddHiddenFile(u"secret.bmp");
  }

  std::u16string PathOf(const std::u16string& name) const {
    return subject_.Folder() + subject_.Separator() + name;
  }

  // Every name of a listing, sorted (some systems list in no fixed order),
  // each listing step checked for a failure; "<null>" when none started.
  Names ListAll(const std::u16string& wildcard, std::uint32_t mask) {
    const std::unique_ptr<FileListing> listing = subject_.Files().List(PathOf(wildcard), mask);
    if (!listing) return {u"<null>"};
    Names names;
    for (;;) {
      bool failed = true;
      std::u16string name = listing->Next(&failed);
      EXPECT_FALSE(failed) << "after " << names.size() << " names";
      if (name.empty()) break;
      names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  Subject subject_;
  std::u16string hidden_;
};

TYPED_TEST_SUITE_P(FileSystemContract);

TYPED_TEST_P(FileSystemContract, MasksZeroOneAndThirtyTwoYieldOrdinaryFilesReadOnlyIncluded) {
  const std::vector<std::u16string> expected = {u"B.BMP", u"a.bmp", u"locked.bmp"};
  for (std::uint32_t mask : {0u, 1u, 32u}) {
    EXPECT_EQ(this->ListAll(u"*.bmp", mask), expected) << "mask " << mask;
  }
}

TYPED_TEST_P(FileSystemContract, TheDirectoryBitAddsFoldersAndTheDotEntries) {
  EXPECT_EQ(this->ListAll(u"*.bmp", kAttrDirectory),
            (std::vector<std::u16string>{u"B.BMP", u"a.bmp", u"locked.bmp", u"sub.bmp"}));
  EXPECT_EQ(this->ListAll(u"*", kAttrDirectory),
            (std::vector<std::u16string>{u".", u"..", u"B.BMP", u"a.bmp", u"locked.bmp",
                                         u"notes.txt", u"sub.bmp"}));
}

TYPED_TEST_P(FileSystemContract, HiddenEntriesAreNeverYielded) {
  for (std::uint32_t mask : {0u, 1u, 2u, 32u, 16u, 0xFFFFu}) {
    const auto names = this->ListAll(u"*", mask);
    EXPECT_EQ(std::count(names.begin(), names.end(), this->hidden_), 0) << "mask " << mask;
  }
}

TYPED_TEST_P(FileSystemContract, WildcardsMatchLettersOfEitherCase) {
  EXPECT_EQ(this->ListAll(u"?.bmp", 0), (std::vector<std::u16string>{u"B.BMP", u"a.bmp"}));
  EXPECT_EQ(this->ListAll(u"A.BMP", 0), (std::vector<std::u16string>{u"a.bmp"}));
  EXPECT_EQ(this->ListAll(u"*.*", 0),
            (std::vector<std::u16string>{u"B.BMP", u"a.bmp", u"locked.bmp", u"notes.txt"}));
}

TYPED_TEST_P(FileSystemContract, APatternMatchingNothingIsAnEmptyListingThatStaysAtItsEnd) {
  const std::unique_ptr<FileListing> listing =
      this->subject_.Files().List(this->PathOf(u"*.wmf"), 0);
  ASSERT_NE(listing, nullptr);
  for (int call = 0; call < 3; ++call) {
    bool failed = true;
    EXPECT_EQ(listing->Next(&failed), u"") << "call " << call;
    EXPECT_FALSE(failed) << "call " << call;
  }
}

TYPED_TEST_P(FileSystemContract, AMissingFolderCannotBeListed) {
  EXPECT_EQ(this->subject_.Files().List(
                this->PathOf(u"missing") + this->subject_.Separator() + u"*.bmp", 0),
            nullptr);
  EXPECT_FALSE(this->subject_.Files().LastErrorText().empty());
}

TYPED_TEST_P(FileSystemContract, AttributesOfFilesAndFolders) {
  FileSystem& files = this->subject_.Files();
  const std::optional<std::uint32_t> plain = files.Attributes(this->PathOf(u"a.bmp"));
  ASSERT_TRUE(plain.has_value());
  // An archive bit is the platform's to set; nothing else is.
  EXPECT_EQ(*plain & ~std::uint32_t{kAttrArchive}, 0u);
  const std::optional<std::uint32_t> locked = files.Attributes(this->PathOf(u"locked.bmp"));
  ASSERT_TRUE(locked.has_value());
  EXPECT_EQ(*locked & ~std::uint32_t{kAttrArchive}, std::uint32_t{kAttrReadOnly});
  const std::optional<std::uint32_t> folder = files.Attributes(this->PathOf(u"sub.bmp"));
  ASSERT_TRUE(folder.has_value());
  EXPECT_NE(*folder & kAttrDirectory, 0u);
  const std::optional<std::uint32_t> hidden = files.Attributes(this->PathOf(this->hidden_));
  ASSERT_TRUE(hidden.has_value());
  EXPECT_NE(*hidden & kAttrHidden, 0u);
}

TYPED_TEST_P(FileSystemContract, AttributesOfAMissingFileAreNothingWithAMessage) {
  EXPECT_EQ(this->subject_.Files().Attributes(this->PathOf(u"missing.bmp")), std::nullopt);
  EXPECT_FALSE(this->subject_.Files().LastErrorText().empty());
}

// What a listing yields, by its own rule, agrees with the attributes the
// same file system reports for each name.
TYPED_TEST_P(FileSystemContract, EveryNameListedHasAttributesTheMaskYields) {
  for (std::uint32_t mask : {0u, 16u}) {
    for (const std::u16string& name : this->ListAll(u"*", mask)) {
      const std::optional<std::uint32_t> value =
          this->subject_.Files().Attributes(this->PathOf(name));
      ASSERT_TRUE(value.has_value()) << "mask " << mask;
      EXPECT_TRUE(ListingYields(*value, mask)) << "mask " << mask << ", attributes " << *value;
    }
  }
}

REGISTER_TYPED_TEST_SUITE_P(FileSystemContract,
                            MasksZeroOneAndThirtyTwoYieldOrdinaryFilesReadOnlyIncluded,
                            TheDirectoryBitAddsFoldersAndTheDotEntries,
                            HiddenEntriesAreNeverYielded, WildcardsMatchLettersOfEitherCase,
                            APatternMatchingNothingIsAnEmptyListingThatStaysAtItsEnd,
                            AMissingFolderCannotBeListed, AttributesOfFilesAndFolders,
                            AttributesOfAMissingFileAreNothingWithAMessage,
                            EveryNameListedHasAttributesTheMaskYields);

}  // namespace glyph::testing
