/*
 * Writes files through WriteFileAtomically and checks the content, the names left in the folder
 * and the permission bits. An empty string means success. The mode test changes the umask, which
 * belongs to the whole process, and calls ReadUmask after each change so that the next write goes
 * by the new mask.
 */
#include "art/command/atomic_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "programs/art/temp_folder.h"

namespace glyph::art {
namespace {

namespace fs = std::filesystem;

// Lists every entry, so a leftover temporary file shows as an extra name.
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
  // The unnamed stream closes at the end of this statement, so the old content is on file before
  // the replacement starts.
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

TEST(AtomicFileTest, TheFileGetsTheModeTheUmaskAllows) {
  const mode_t original = ::umask(022);
  for (const mode_t mask : {022, 027, 077, 002, 0}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    AtomicFile::ReadUmask();
    fakes::TempFolder folder;
    ASSERT_EQ(WriteFileAtomically(folder / "art.txt", "art"), "");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "art.txt").c_str(), &info), 0);
    // Mask 027 gives 0640 and mask 077 gives 0600; no execute bit is ever expected.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
    // umask returns the mask it replaces, so setting the same value again reads it without
    // changing it.
    EXPECT_EQ(::umask(mask), mask) << "the mask was left changed";
  }
  ::umask(original);
  AtomicFile::ReadUmask();
}

}  // namespace
}  // namespace glyph::art
