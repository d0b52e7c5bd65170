// Writing the settings file when the disk fills up: a limit on the size of
// the files this process may write stands in for the full disk.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/utf.h"
#include "platform/posix/codepage_posix.h"
#include "scr/settings/settings.h"
#include "support/temp_folder.h"

namespace glyph::posix {
namespace {

using testing::TempFolder;

// Limits the size of every file the process writes until it goes out of
// scope. A write beyond the limit fails (instead of raising SIGXFSZ), as it
// does on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    limited_ = getrlimit(RLIMIT_FSIZE, &before_) == 0;
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    if (limited_) {
      rlimit limit = before_;
      limit.rlim_cur = bytes;
      limited_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
  }
  ~FileSizeLimit() {
    if (limited_) setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool limited() const { return limited_; }

 private:
  rlimit before_{};
  bool limited_ = false;
  void (*previousHandler_)(int) = SIG_DFL;
};

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class SettingsFileFullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }
  std::filesystem::path native() const { return temp_.path() / "Glyphorama.ini"; }
  std::u16string file() const { return Utf8ToUtf16(native().string()); }

  TempFolder temp_;
  const IconvCodePage codePage_;
};

// The new content does not fit: the old file stays whole and no half
// written copy is left beside it.
TEST_F(SettingsFileFullDiskTest, AWriteThatDoesNotFitKeepsTheOldFileWhole) {
  std::string before = "[Section]\r\nkey=old\r\n";
  for (int line = 0; line < 4000; ++line) before += "; a comment the user keeps\r\n";
  ASSERT_GT(before.size(), 64u * 1024u);
  std::ofstream(native(), std::ios::binary) << before;
  ASSERT_EQ(ReadAll(native()), before);

  bool written = true;
  {
    FileSizeLimit limit(64 * 1024);
    ASSERT_TRUE(limit.limited());
    written = WriteIniValue(kSectionName, "key", "new", file(), codePage_);
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(native()), before);
  EXPECT_EQ(Names(temp_.path()), std::vector<std::string>{"Glyphorama.ini"});

  // With room again the same write goes through.
  EXPECT_TRUE(WriteIniValue(kSectionName, "key", "new", file(), codePage_));
  EXPECT_EQ(ReadIniValue(kSectionName, "key", file(), codePage_), "new");
}

TEST_F(SettingsFileFullDiskTest, AFreshFileThatDoesNotFitIsNotCreated) {
  bool written = true;
  {
    FileSizeLimit limit(0);
    ASSERT_TRUE(limit.limited());
    written = WriteIniValue(kSectionName, "key", "v", file(), codePage_);
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(Names(temp_.path()).empty());
}

}  // namespace
}  // namespace glyph::posix
