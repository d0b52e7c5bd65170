#include "art/command/removed_on_signal.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <streambuf>
#include <string>
#include <vector>

#include "art/command/atomic_file.h"
#include "art/command/standard_input.h"
#include "programs/art/temp_folder.h"

namespace glyph::art {
namespace {

// Serves `size` bytes, then, asked for more, sends the process `signal`:
// the signal comes while standard input is still being copied.
class SignalMidway : public std::streambuf {
 public:
  SignalMidway(std::size_t size, int signal) : bytes_(size, 'x'), signal_(signal) {}

 protected:
  int_type underflow() override {
    if (served_) {
      ::raise(signal_);
      return traits_type::eof();
    }
    served_ = true;
    setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    return traits_type::to_int_type(bytes_[0]);
  }

 private:
  std::vector<char> bytes_;
  int signal_;
  bool served_ = false;
};

struct EndingCase {
  const char* name;
  int signal;
  // Run in a child whose temporary folder is the test's; it ends by the
  // signal while its temporary file exists.
  std::function<void(const std::string& folder, int signal)> work;
};

void CopyStandardInput(const std::string&, int signal) {
  SignalMidway source(100000, signal);
  std::istream in(&source);
  StandardInputFile copy(in);
}

void WriteOutput(const std::string& folder, int signal) {
  AtomicFile out;
  std::FILE* file = out.Open(folder + "/art.txt");
  if (!file) return;
  std::fputs("half of the art", file);
  std::fflush(file);
  ::raise(signal);
}

// Ended by a signal, the program leaves no temporary file, and its status
// still shows the signal that ended it.
TEST(RemovedOnSignalTest, AnEndingSignalRemovesTheTemporaryFiles) {
  const EndingCase cases[] = {{"standard input's copy, SIGINT", SIGINT, CopyStandardInput},
                              {"standard input's copy, SIGTERM", SIGTERM, CopyStandardInput},
                              {"an output not yet in place, SIGHUP", SIGHUP, WriteOutput},
                              {"an output not yet in place, SIGTERM", SIGTERM, WriteOutput}};
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(c.name);
    fakes::TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("TMPDIR", folder.Path().c_str(), 1);
      RemoveTemporariesOnEndingSignals();
      c.work(folder.Path(), c.signal);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
  }
}

// A file released (renamed into place, say) is no longer the handler's to
// remove.
TEST(RemovedOnSignalTest, AReleasedFileIsLeftAlone) {
  fakes::TempFolder folder;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RemoveTemporariesOnEndingSignals();
    AtomicFile out;
    std::FILE* file = out.Open(folder / "art.txt");
    if (!file || std::fputs("the art", file) < 0 || !out.Commit()) ::_exit(3);
    ::raise(SIGTERM);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
  EXPECT_TRUE(std::filesystem::exists(folder / "art.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace glyph::art
