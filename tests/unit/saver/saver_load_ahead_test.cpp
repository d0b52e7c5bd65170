#include "saver/saver_load_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "base/memory_surface.h"
#include "base/utf.h"
#include "saver/saver_clock.h"

namespace glyph {
namespace {

using namespace std::chrono_literals;

// Loads any existing file as a picture of its own colour: the first byte of
// the file's name, so that pictures of different files tell apart. Counts
// its loads; may be held at the start of each load until released.
class ColourLoader : public PictureLoader {
 public:
  std::atomic<int> loads{0};
  std::atomic<bool> failing{false};
  std::atomic<bool> throwing{false};  // as a decoder out of memory does

  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    released_.notify_all();
  }
  // Waits until a load has begun (and is being held).
  bool WaitForStart() {
    std::unique_lock lock(mutex_);
    return started_.wait_for(lock, 10s, [this] { return starts_ > 0; });
  }

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int) override {
    {
      std::unique_lock lock(mutex_);
      ++starts_;
      started_.notify_all();
      released_.wait(lock, [this] { return !held_; });
    }
    ++loads;
    if (throwing) throw std::bad_alloc();
    if (failing || !std::filesystem::exists(Utf16ToUtf8(path))) return false;
    const std::string name = std::filesystem::path(Utf16ToUtf8(path)).filename().string();
    const int side = maxWidth > 0 ? maxWidth : 8;
    if (!target.Resize(side, side / 2)) return false;
    target.Clear(static_cast<Colour>(static_cast<unsigned char>(name[0])));
    if (natural) *natural = {side * 10, side * 5};
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable started_, released_;
  bool held_ = false;
  int starts_ = 0;
};

// A loader the worker owns, passing every call to a shared ColourLoader.
class Forwarding : public PictureLoader {
 public:
  explicit Forwarding(ColourLoader& to) : to_(to) {}
  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override {
    return to_.Load(path, target, natural, maxWidth, maxHeight);
  }

 private:
  ColourLoader& to_;
};

class SaverLoadAheadTest : public ::testing::Test {
 protected:
  SaverLoadAheadTest()
      // The test runs in several programs at once (natively and under the
      // thread sanitizer): each takes a folder of its own.
      : folder_(std::filesystem::temp_directory_path() /
                ("glyph-load-ahead-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(SaverClock::now().time_since_epoch().count()))) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~SaverLoadAheadTest() override { std::filesystem::remove_all(folder_); }

  std::u16string File(const std::string& name, const std::string& bytes = "picture") {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
    return Utf8ToUtf16((folder_ / name).string());
  }
  SaverLoadAhead::LoaderFactory Worker() {
    return [this] { return std::make_unique<Forwarding>(worker_); };
  }
  static Pixel PixelOf(const Surface& s) { return s.Width() > 0 ? s.Row(0)[0] : 0xFFFFFFFF; }

  std::filesystem::path folder_;
  ColourLoader direct_;
  ColourLoader worker_;
};

TEST_F(SaverLoadAheadTest, TakesThePicturePreparedAheadWithoutLoadingAgain) {
  const std::u16string a = File("a.bmp");
  SaverLoadAhead ahead(direct_, Worker());
  ahead.LoadAhead(a, 40, 30);
  MemorySurface target;
  PictureSize natural;
  ASSERT_TRUE(ahead.Load(a, target, &natural, 40, 30));
  EXPECT_EQ(direct_.loads, 0);
  EXPECT_EQ(worker_.loads, 1);
  EXPECT_EQ(target.Width(), 40);
  EXPECT_EQ(PixelOf(target), ColourToPixel('a'));
  EXPECT_EQ(natural.width, 400);
  // Taken once: the same picture again is loaded directly.
  ASSERT_TRUE(ahead.Load(a, target, &natural, 40, 30));
  EXPECT_EQ(direct_.loads, 1);
}

TEST_F(SaverLoadAheadTest, LoadsDirectlyWhatWasNotPreparedAsAskedOrIsNoLongerThere) {
  struct Case {
    const char* what;
    bool differentPath, differentBounds, changeFile, removeFile, workerFails, workerThrows;
  };
  const Case cases[] = {
      {"another picture asked for", true, false, false, false, false, false},
      {"other bounds", false, true, false, false, false, false},
      {"the file changed since", false, false, true, false, false, false},
      {"the file is gone", false, false, false, true, false, false},
      {"the worker could not load it", false, false, false, false, true, false},
      {"the worker's decoder threw", false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    // Counted afresh once the last case's worker has been joined: a load it
    // finished after that case's checks must not look like this one's.
    direct_.loads = 0;
    worker_.loads = 0;
    worker_.failing = c.workerFails;
    worker_.throwing = c.workerThrows;
    const std::u16string a = File("a.bmp");
    const std::u16string b = File("b.bmp");
    SaverLoadAhead ahead(direct_, Worker());
    ahead.LoadAhead(a, 40, 30);
    // Once the worker has stamped the file and begun to decode it.
    if (c.changeFile || c.removeFile) {
      while (worker_.loads == 0) std::this_thread::sleep_for(1ms);
      if (c.changeFile) File("a.bmp", "a longer picture");
      if (c.removeFile) std::filesystem::remove(folder_ / "a.bmp");
    }
    MemorySurface target;
    PictureSize natural;
    const bool loaded =
        ahead.Load(c.differentPath ? b : a, target, &natural, c.differentBounds ? 50 : 40, 30);
    EXPECT_EQ(direct_.loads, 1) << c.what;
    EXPECT_EQ(loaded, !c.removeFile) << c.what;
    if (loaded) {
      EXPECT_EQ(PixelOf(target), ColourToPixel(c.differentPath ? 'b' : 'a')) << c.what;
    }
  }
}

TEST_F(SaverLoadAheadTest, ALoadWaitsForThePictureStillBeingDecoded) {
  const std::u16string a = File("a.bmp");
  worker_.Hold();
  SaverLoadAhead ahead(direct_, Worker());
  ahead.LoadAhead(a, 40, 30);
  ASSERT_TRUE(worker_.WaitForStart());
  MemorySurface target;
  std::future<bool> load = std::async(std::launch::async, [&] {
    PictureSize natural;
    return ahead.Load(a, target, &natural, 40, 30);
  });
  EXPECT_EQ(load.wait_for(50ms), std::future_status::timeout) << "it must wait for the worker";
  worker_.Release();
  ASSERT_TRUE(load.get());
  EXPECT_EQ(direct_.loads, 0);
  EXPECT_EQ(PixelOf(target), ColourToPixel('a'));
}

TEST_F(SaverLoadAheadTest, ANewerHintReplacesOneNotYetTakenAndTheNewerIsServed) {
  const std::u16string a = File("a.bmp"), b = File("b.bmp"), c = File("c.bmp");
  SaverLoadAhead ahead(direct_, Worker());
  for (int round = 0; round < 50; ++round) {
    ahead.LoadAhead(a, 40, 30);
    ahead.LoadAhead(b, 40, 30);
    ahead.LoadAhead(c, 40, 30);
    MemorySurface target;
    PictureSize natural;
    ASSERT_TRUE(ahead.Load(c, target, &natural, 40, 30));
    EXPECT_EQ(PixelOf(target), ColourToPixel('c'));
  }
  EXPECT_EQ(direct_.loads, 0);
}

// Ready tells a saver that must not wait whether Load would: only the
// picture asked for ahead, at its bounds, while it is still being decoded.
TEST_F(SaverLoadAheadTest, ReadyOnlyOnceThePictureAskedForIsDecoded) {
  const std::u16string a = File("a.bmp"), b = File("b.bmp");
  worker_.Hold();
  SaverLoadAhead ahead(direct_, Worker());
  EXPECT_TRUE(ahead.Ready(a, 40, 30)) << "nothing asked for ahead loads as before";
  ahead.LoadAhead(a, 40, 30);
  ASSERT_TRUE(worker_.WaitForStart());
  EXPECT_FALSE(ahead.Ready(a, 40, 30));
  EXPECT_TRUE(ahead.Ready(b, 40, 30)) << "not the one being decoded";
  EXPECT_TRUE(ahead.Ready(a, 50, 30)) << "not at these bounds";
  worker_.Release();
  const SaverTime until = SaverClock::now() + 10s;
  while (!ahead.Ready(a, 40, 30) && SaverClock::now() < until) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(ahead.Ready(a, 40, 30));
  MemorySurface target;
  PictureSize natural;
  ASSERT_TRUE(ahead.Load(a, target, &natural, 40, 30));
  EXPECT_EQ(direct_.loads, 0);
  EXPECT_EQ(PixelOf(target), ColourToPixel('a'));
}

// A new hint while a picture is being decoded (the window was resized, so
// the next picture is wanted at other bounds) returns at once and is
// decoded next; the picture it replaces is no longer served.
TEST_F(SaverLoadAheadTest, AHintWhileDecodingDoesNotWaitAndIsDecodedNext) {
  const std::u16string a = File("a.bmp"), b = File("b.bmp");
  worker_.Hold();
  SaverLoadAhead ahead(direct_, Worker());
  ahead.LoadAhead(a, 40, 30);
  ASSERT_TRUE(worker_.WaitForStart());
  std::future<void> hint = std::async(std::launch::async, [&] { ahead.LoadAhead(b, 60, 45); });
  const bool returned = hint.wait_for(2s) == std::future_status::ready;
  worker_.Release();  // lets a waiting hint go too, so the test ends either way
  hint.get();
  ASSERT_TRUE(returned) << "the hint waited for the decode before it";
  EXPECT_TRUE(ahead.Ready(a, 40, 30)) << "replaced: it would load directly";
  MemorySurface target;
  PictureSize natural;
  ASSERT_TRUE(ahead.Load(b, target, &natural, 60, 45));
  EXPECT_EQ(PixelOf(target), ColourToPixel('b'));
  EXPECT_EQ(target.Width(), 60);
  EXPECT_EQ(direct_.loads, 0);
  EXPECT_EQ(worker_.loads, 2);
}

TEST_F(SaverLoadAheadTest, EndsWhileAPictureIsBeingDecoded) {
  const std::u16string a = File("a.bmp");
  worker_.Hold();
  std::thread release;
  {
    SaverLoadAhead ahead(direct_, Worker());
    ahead.LoadAhead(a, 40, 30);
    ASSERT_TRUE(worker_.WaitForStart());
    release = std::thread([&] {
      std::this_thread::sleep_for(20ms);
      worker_.Release();
    });
  }  // joins the worker once its load is let go
  release.join();
  EXPECT_EQ(worker_.loads, 1);
  EXPECT_EQ(direct_.loads, 0);
}

TEST_F(SaverLoadAheadTest, TheWorkersLoaderIsMadeAndEndedOnTheWorkerThread) {
  std::thread::id made, ended;
  struct Tracked : PictureLoader {
    std::thread::id* ended;
    ~Tracked() override { *ended = std::this_thread::get_id(); }
    bool Load(const std::u16string&, Surface&, PictureSize*, int, int) override { return false; }
  };
  {
    SaverLoadAhead ahead(direct_, [&] {
      made = std::this_thread::get_id();
      auto loader = std::make_unique<Tracked>();
      loader->ended = &ended;
      return loader;
    });
    ahead.LoadAhead(File("a.bmp"), 4, 4);
    MemorySurface target;
    ahead.Load(File("a.bmp"), target, nullptr, 4, 4);
  }
  EXPECT_NE(made, std::thread::id());
  EXPECT_NE(made, std::this_thread::get_id());
  EXPECT_EQ(ended, made);
}

// A worker whose loader cannot even be made prepares nothing; every
// picture is then loaded directly.
TEST_F(SaverLoadAheadTest, AWorkerLoaderThatCannotBeMadeLeavesDirectLoading) {
  const std::u16string a = File("a.bmp");
  SaverLoadAhead ahead(direct_, []() -> std::unique_ptr<PictureLoader> { throw std::bad_alloc(); });
  ahead.LoadAhead(a, 40, 30);
  MemorySurface target;
  ASSERT_TRUE(ahead.Load(a, target, nullptr, 40, 30));
  EXPECT_EQ(direct_.loads, 1);
  EXPECT_EQ(PixelOf(target), ColourToPixel('a'));
}

TEST(FileStamp, TellsSizeAndWriteTimeApart) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("glyph-stamp-" + std::to_string(SaverClock::now().time_since_epoch().count()) + ".bin");
  std::ofstream(file, std::ios::binary) << "one";
  const std::u16string path = Utf8ToUtf16(file.string());
  const std::optional<FileStamp> first = StampOf(path);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size, 3u);
  std::filesystem::last_write_time(file, first->written + 2s);
  EXPECT_NE(StampOf(path), first) << "same size, later write";
  std::filesystem::remove(file);
  EXPECT_FALSE(StampOf(path));
}

}  // namespace
}  // namespace glyph
