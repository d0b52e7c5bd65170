/*
 * Checks ReadSmallFile against real directory entries: regular files around the size limit, a
 * missing path, a folder, a device and a FIFO. The fixture gives each test a folder of its own,
 * which the test fills before it reads. A refused read shows as an empty optional, which is
 * distinct from the empty string that an empty file gives.
 */
#include "platform/linux/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace glyph::linux_host {
namespace {

namespace fs = std::filesystem;

class SmallFileTest : public ::testing::Test {
 protected:
  SmallFileTest()
      : folder_(fs::temp_directory_path() /
                ("glyph-small-file-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // The same process id can come round again, so leftovers of an earlier run are cleared before
    // the folder is made.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  ~SmallFileTest() override { fs::remove_all(folder_); }

  std::string Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is handed out.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return (folder_ / name).string();
  }

  fs::path folder_;
};

struct ReadCase {
  const char* name;
  std::string path;
  std::size_t limit;
  std::optional<std::string> expected;
};

TEST_F(SmallFileTest, ReadsOnlyARegularFileWithinTheLimit) {
  const ReadCase cases[] = {
      {"a settings file", Write("settings", "imageDirectory: /p\n"), 64, "imageDirectory: /p\n"},
      {"bytes of any value", Write("nul", std::string("a\0b", 3)), 64, std::string("a\0b", 3)},
      {"empty", Write("empty", ""), 64, ""},
      {"exactly the limit", Write("ten", "0123456789"), 10, "0123456789"},
      {"one byte past it", Write("eleven", "0123456789A"), 10, std::nullopt},
      {"missing", (folder_ / "missing").string(), 64, std::nullopt},
      {"a folder", folder_.string(), 64, std::nullopt},
      // Read as a stream it never ends.
      {"a device", "/dev/zero", 64, std::nullopt},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadSmallFile(c.path, c.limit), c.expected) << c.name;
  }
}

// A FIFO with no writer holds a plain open for ever.
TEST_F(SmallFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string fifo = (folder_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::promise<std::optional<std::string>> read;
  std::future<std::optional<std::string>> result = read.get_future();
  std::thread reader([&] { read.set_value(ReadSmallFile(fifo, 64)); });
  // The read runs on a second thread, so an open that blocks costs five seconds here instead of
  // hanging the whole test program.
  const bool ended = result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  if (!ended) {
    // Let the held open through, so that the test ends and reports.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    // A non-blocking open for writing fails at once when nobody is opening the FIFO to read, so
    // there may be no descriptor to close.
    if (writer >= 0) ::close(writer);
  }
  reader.join();
  EXPECT_TRUE(ended) << "the read waited for a writer";
  EXPECT_EQ(result.get(), std::nullopt);
}

}  // namespace
}  // namespace glyph::linux_host
