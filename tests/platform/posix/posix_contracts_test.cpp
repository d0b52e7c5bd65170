// The POSIX services against the contracts every implementation keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/clock_random.h"
#include "base/utf.h"
#include "platform/posix/codepage_posix.h"
#include "platform/posix/file_system_posix.h"
#include "platform/posix/process_posix.h"
#include "support/contracts/code_page_contract.h"
#include "support/contracts/file_system_contract.h"
#include "support/contracts/native_subjects.h"
#include "support/contracts/process_info_contract.h"
#include "support/contracts/random_source_contract.h"

namespace glyph::testing {
namespace {

// Serves as the type parameter of both code page suites below; each call to Make gives the caller
// a new object of its own.
struct Iconv932 {
  static std::unique_ptr<AnsiCodePage> Make() { return std::make_unique<posix::IconvCodePage>(); }
};

// This test program, as main() would describe it with two arguments.
class PosixProcess {
 public:
  const ProcessInfo& Process() const { return process_; }
  // Must agree with the arguments in argv_, joined by one space.
  std::u16string Arguments() const { return u"/p 1234"; }
  std::u16string ProgramName() const {
    return Utf8ToUtf16(
        std::filesystem::path(::testing::internal::GetArgvs()[0]).filename().string());
  }
  bool FileExists(const std::u16string& path) const {
    // A folder of that name does not count, since only a regular file gives true.
    return std::filesystem::is_regular_file(Utf16ToUtf8(path));
  }

 private:
  // The order of these three members matters, as they are initialised from top to bottom: argv_
  // points into the text of program_, and process_ is built from the array in argv_. Moving one up
  // would hand out pointers to something not yet made.
  std::string program_ = ::testing::internal::GetArgvs()[0];
  std::vector<const char*> argv_ = {program_.c_str(), "/p", "1234"};
  posix::PosixProcessInfo process_{static_cast<int>(argv_.size()), argv_.data()};
};

struct Clock {
  static std::unique_ptr<RandomSource> Make() { return std::make_unique<ClockRandom>(); }
};

// The suites come from the contract headers; each line here runs one of them on a POSIX or clock
// implementation, and the first argument becomes part of the test names.
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, FileSystemContract,
                               ::testing::Types<NativeFileSystem<posix::PosixFileSystem>>);
INSTANTIATE_TYPED_TEST_SUITE_P(Iconv, CodePageContract, ::testing::Types<Iconv932>);
INSTANTIATE_TYPED_TEST_SUITE_P(Iconv, CodePage932Contract, ::testing::Types<Iconv932>);
INSTANTIATE_TYPED_TEST_SUITE_P(Posix, ProcessInfoContract, ::testing::Types<PosixProcess>);
INSTANTIATE_TYPED_TEST_SUITE_P(Clock, RandomSourceContract, ::testing::Types<Clock>);

}  // namespace
}  // namespace glyph::testing
