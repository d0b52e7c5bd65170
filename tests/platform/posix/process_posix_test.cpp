/*
 * Checks how PosixProcessInfo turns an argument array into one line of text, cuts the folder from
 * a program path, and finds the folder of the running program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/posix/process_posix.h"
#include "base/utf.h"

namespace glyph::posix {
namespace {

TEST(PosixProcessInfoTest, ArgumentTextJoinsTheArgumentsAfterTheProgramName) {
  struct Case {
    std::vector<const char*> argv;
    std::u16string expected;
  };
  const Case cases[] = {
      {{"/opt/g/Glyphorama"}, u""},
      {{"/opt/g/Glyphorama", "/s"}, u"/s"},
      {{"/opt/g/Glyphorama", "/p", "1234"}, u"/p 1234"},
      {{"/opt/g/Glyphorama", "/c:42"}, u"/c:42"},
      {{"g", "画像", "x"}, u"画像 x"},
      {{}, u""},
  };
  for (const Case& c : cases) {
    // These arrays have no null pointer at the end, so the count alone says where the arguments
    // stop; the last case has a count of zero.
    const PosixProcessInfo process(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(process.ArgumentText(), c.expected);
  }
}

TEST(PosixProcessInfoTest, FolderOfAProgramPath) {
  // The slash before the program name is dropped unless it is the root itself, and a bare name has
  // no folder.
  EXPECT_EQ(PosixProcessInfo::FolderOf("/opt/glyph/Glyphorama"), u"/opt/glyph");
  EXPECT_EQ(PosixProcessInfo::FolderOf("/Glyphorama"), u"/");
  EXPECT_EQ(PosixProcessInfo::FolderOf("Glyphorama"), u"");
  EXPECT_EQ(PosixProcessInfo::FolderOf("/home/u/画像/g"), u"/home/u/画像");
}

TEST(PosixProcessInfoTest, ProgramFolderHoldsThisTestProgram) {
  // The made-up name shows that the folder is not taken from argv.
  const char* argv[] = {"ignored"};
  const PosixProcessInfo process(1, argv);
  const std::filesystem::path folder(Utf16ToUtf8(process.ProgramFolder()));
  ASSERT_TRUE(folder.is_absolute());
  // This holds only while the test executable is called posix_tests.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "posix_tests"));
}

}  // namespace
}  // namespace glyph::posix
