// The Windows services against the contracts every implementation keeps.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/utf.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/gdi_text.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_pictures.h"
#include "platform/win32/win32_process.h"
#include "platform/win32/win32_test_support.h"
#include "support/contracts/code_page_contract.h"
#include "support/contracts/file_system_contract.h"
#include "support/contracts/picture_loader_contract.h"
#include "support/contracts/process_info_contract.h"
#include "support/contracts/random_source_contract.h"
#include "support/contracts/text_service_contract.h"

namespace glyph::testing {
namespace {

using win32::test::Wide;

// A scratch folder whose entries get their attributes from the system.
class Win32Files {
 public:
  FileSystem& Files() { return files_; }
  std::u16string Folder() const { return folder_.Path(); }
  std::u16string Separator() const { return u"\\"; }
  void AddFile(const std::u16string& name) { win32::test::WriteBytes(folder_ / name, {'x'}); }
  // The attribute is set last: the file must exist before it can be marked, and WriteBytes could
  // not open a file that is already read-only.
  void AddReadOnlyFile(const std::u16string& name) {
    AddFile(name);
    SetFileAttributesW(Wide(folder_ / name), FILE_ATTRIBUTE_READONLY);
  }
  void AddFolder(const std::u16string& name) { CreateDirectoryW(Wide(folder_ / name), nullptr); }
  // Windows hides a file by its attribute and not by its name, so the stem comes back unchanged as
  // the name the file really has.
  std::u16string AddHiddenFile(const std::u16string& stem) {
    AddFile(stem);
    SetFileAttributesW(Wide(folder_ / stem), FILE_ATTRIBUTE_HIDDEN);
    return stem;
  }

 private:
  win32::test::ScratchFolder folder_;
  win32::Win32FileSystem files_;
};

// Puts the number into a type, because a typed suite is given types and has no place for a
// constructor argument.
template <unsigned int kCodePage>
struct Win32CodePages {
  static std::unique_ptr<AnsiCodePage> Make() {
    return std::make_unique<win32::Win32CodePage>(kCodePage);
  }
};

// This test program as the system started it.
class Win32Process {
 public:
  const ProcessInfo& Process() const { return process_; }
  // Joins the arguments with single blanks and leaves the program name out: program, a and b give
  // "a b". This equals the real command line only while the tests are started with single blanks
  // and no quotes between arguments.
  std::u16string Arguments() const {
    std::string joined;
    const std::vector<std::string> argv = ::testing::internal::GetArgvs();
    for (std::size_t i = 1; i < argv.size(); ++i) joined += (i > 1 ? " " : "") + argv[i];
    return Utf8ToUtf16(joined);
  }
  std::u16string ProgramName() const { return u"win32_tests.exe"; }
  bool FileExists(const std::u16string& path) const {
    const DWORD attributes = GetFileAttributesW(Wide(path));
    // A folder has valid attributes too, so the directory bit must be tested before the path
    // counts as a file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }

 private:
  win32::Win32ProcessInfo process_;
};

class Win32Pictures {
 public:
  static constexpr bool kReadsWrittenFiles = true;
  PictureLoader& Loader() { return loader_; }
  // The picture is a real file from tests/data, so the two numbers are not needed here.
  std::u16string DataPicture(const std::string& relative, int, int) {
    return win32::test::DataPath(relative);
  }
  // The file lives in folder_, so the returned path is good only as long as this object is.
  std::u16string WrittenFile(const std::string& name, const std::string& bytes) {
    const std::u16string path = folder_ / Utf8ToUtf16(name);
    win32::test::WriteBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return path;
  }
  // Neither the file nor its folder exists, since nothing here creates "missing".
  std::u16string MissingFile() { return folder_ / u"missing\\a.jpg"; }

 private:
  win32::test::ScratchFolder folder_;
  win32::Win32PictureLoader loader_;
};

// Gives ClockRandom the same static Make that Win32CodePages has, so a suite can build it from a
// type.
struct Clock {
  static std::unique_ptr<RandomSource> Make() { return std::make_unique<ClockRandom>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, FileSystemContract, ::testing::Types<Win32Files>);
INSTANTIATE_TYPED_TEST_SUITE_P(Gdi, TextServiceContract,
                               ::testing::Types<Made<win32::GdiTextService>>);
// The system's own code page (whichever the prefix has), and 932 by number.
using BothCodePages = ::testing::Types<Win32CodePages<0>, Win32CodePages<932>>;
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, CodePageContract, BothCodePages);
// These cases run on 932 by number alone, because the system's own page may be a different one.
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, CodePage932Contract, ::testing::Types<Win32CodePages<932>>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ProcessInfoContract, ::testing::Types<Win32Process>);
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PictureLoaderContract, ::testing::Types<Win32Pictures>);
INSTANTIATE_TYPED_TEST_SUITE_P(Clock, RandomSourceContract, ::testing::Types<Clock>);

}  // namespace
}  // namespace glyph::testing
