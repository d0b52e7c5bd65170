/*
 * Checks that ReplaceCacheFile leaves the new bytes under the file's name and nothing else in its
 * folder, whether the replace succeeds or fails. Each test works in a temporary folder and lists
 * the names left there afterwards.
 */
#include "platform/linux/cache_file.h"
#include "platform/linux/small_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace glyph::linux_host {
namespace {

using glyph::testing::TempFolder;

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(CacheFileTest, ReplacingLeavesTheNewContentAndNothingBeside) {
  TempFolder folder("cache-file-test");
  const std::string file = (folder.path() / "home/app/lookups").string();
  ASSERT_TRUE(ReplaceCacheFile(file, "first"));
  // The explicit length 17 (6 + 1 + 10) keeps the nul and what follows it; built from the bare
  // literal, the string would stop after "second".
  ASSERT_TRUE(ReplaceCacheFile(file, std::string("second\0with a nul", 17)));
  EXPECT_EQ(ReadSmallFile(file, 100), std::string("second\0with a nul", 17));
  EXPECT_EQ(NamesIn(folder.path() / "home/app"), std::vector<std::string>{"lookups"});
}

TEST(CacheFileTest, AFailedReplaceLeavesNoTemporaryFile) {
  TempFolder folder("cache-file-test");
  folder.Folder("app/lookups");  // a folder cannot be renamed over
  EXPECT_FALSE(ReplaceCacheFile((folder.path() / "app/lookups").string(), "x"));
  EXPECT_EQ(NamesIn(folder.path() / "app"), std::vector<std::string>{"lookups"});
}

}  // namespace
}  // namespace glyph::linux_host
