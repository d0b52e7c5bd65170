/*
 * Runs tables of command lines and paths through the static functions of Win32ProcessInfo, then
 * asks one real object where the test program lies. The tables need no process state, so they can
 * hold forms that the running program was not started with.
 */
#include "platform/win32/win32_process.h"

#include <gtest/gtest.h>

#include "platform/win32/win32_test_support.h"

namespace glyph::win32 {
namespace {

// A quoted name ends at its closing quote, so /c:770 directly after it already counts as
// arguments. An unquoted name ends at a blank or tab. Without a closing quote the whole line is
// the name.
TEST(ProcessInfo, ArgumentsFollowTheProgramName) {
  struct Case {
    const char16_t* line;
    const char16_t* arguments;
  } cases[] = {
      {u"Glyphorama.scr /s", u"/s"},
      {u"\"C:\\Program Files\\Glyphorama.scr\" /p 1234", u"/p 1234"},
      {u"\"C:\\Program Files\\Glyphorama.scr\"/c:770", u"/c:770"},
      {u"C:\\WINDOWS\\Glyphorama.scr   /S", u"/S"},
      {u"Glyphorama.scr\t/c", u"/c"},
      {u"Glyphorama.scr /s  ", u"/s  "},  // trailing blanks are the caller's
      {u"Glyphorama.scr", u""},
      {u"\"C:\\a b\\Glyphorama.scr\"", u""},
      {u"\"unterminated quote /s", u""},
      {u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Win32ProcessInfo::ArgumentsOf(c.line), c.arguments) << Utf16ToUtf8(c.line);
  }
}

// C: without its separator would mean the current folder of that drive, so the root keeps it.
TEST(ProcessInfo, FolderKeepsItsSeparatorOnlyAtADriveRoot) {
  struct Case {
    const char16_t* path;
    const char16_t* folder;
  } cases[] = {
      {u"C:\\Windows\\System32\\Glyphorama.scr", u"C:\\Windows\\System32"},
      {u"C:\\Glyphorama.scr", u"C:\\"},
      {u"\\\\server\\share\\Glyphorama.scr", u"\\\\server\\share"},
      {u"Glyphorama.scr", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Win32ProcessInfo::FolderOf(c.path), c.folder) << Utf16ToUtf8(c.path);
  }
}

TEST(ProcessInfo, ProgramFolderHoldsThisProgram) {
  const std::u16string folder = Win32ProcessInfo().ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), u'\\');
  const DWORD attributes = GetFileAttributesW(test::Wide(folder + u"\\win32_tests.exe"));
  EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace glyph::win32
