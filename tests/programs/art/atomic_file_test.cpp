#include "art/command/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "programs/art/temp_folder.h"

namespace glyph::art {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AtomicFileTest, AWriteReplacesTheFileAndLeavesNoTemporaryFile) {
  fakes::TempFolder folder;
  std::ofstream(folder / "art.txt") << "old";
  EXPECT_EQ(WriteFileAtomically(folder / "art.txt", "new"), "");
  EXPECT_EQ(Read(folder / "art.txt"), "new");
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"art.txt"});
}

TEST(AtomicFileTest, ACommitThatFailsRemovesItsTemporaryFile) {
  fakes::TempFolder folder;
  // A folder where the file should go: the temporary file is written in
  // full beside it, and putting it in place is what fails.
  fs::create_directory(folder / "art.txt");
  EXPECT_NE(WriteFileAtomically(folder / "art.txt", "art"), "");
  EXPECT_EQ(Names(folder.Path()), std::set<std::string>{"art.txt"});
  EXPECT_TRUE(fs::is_directory(folder / "art.txt"));
}

}  // namespace
}  // namespace glyph::art
