#include "art/command/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace glyph::art {
namespace {

using std::chrono::milliseconds;

// Something one thread waits for and others bring about.
class Awaited {
 public:
  // Calls change under the lock and wakes the waiters.
  void Change(const std::function<void()>& change) {
    std::lock_guard lock(mutex_);
    change();
    changed_.notify_all();
  }
  // Waits until done() holds or the limit passes; whether it held.
  bool Until(milliseconds limit, const std::function<bool()>& done) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, done);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

TEST(OrderedJobsTest, DeliversInInputOrderWhateverOrderTheyFinishIn) {
  constexpr std::size_t kJobs = 200;
  std::vector<std::size_t> delivered;
  std::set<unsigned> workersSeen;
  std::mutex seen;
  RunInOrder<std::size_t>(
      kJobs, 8, 16,
      [&](std::size_t i, unsigned worker) {
        {
          std::lock_guard lock(seen);
          workersSeen.insert(worker);
        }
        // Early jobs take longest, so later ones finish first.
        std::this_thread::sleep_for(std::chrono::microseconds((kJobs - i) % 7 * 300));
        return i * 10;
      },
      [&](std::size_t i, std::size_t&& result) {
        EXPECT_EQ(result, i * 10);
        delivered.push_back(i);
      });
  ASSERT_EQ(delivered.size(), kJobs);
  for (std::size_t i = 0; i < kJobs; ++i) EXPECT_EQ(delivered[i], i);
  EXPECT_GT(workersSeen.size(), 1u);  // it did run in parallel
  for (unsigned w : workersSeen) EXPECT_LT(w, 8u);
}

// Job 0 runs until the other workers have filled the window behind it:
// jobs 1..7 start while it runs (it waits for them, however busy the
// machine), job 8 must wait for job 0's delivery. Every job checks as it
// starts that no more than the window's 8 results wait for delivery.
TEST(OrderedJobsTest, ASlowFirstJobHoldsBackNoMoreThanTheWindow) {
  constexpr std::size_t kAhead = 8;
  Awaited awaited;
  bool firstDone = false;
  std::size_t startedWhileFirstRan = 0;
  std::size_t deliveredSoFar = 0;
  std::vector<std::size_t> startedPastTheWindow;
  RunInOrder<int>(
      100, 4, kAhead,
      [&](std::size_t i, unsigned) {
        awaited.Change([&] {
          if (i >= deliveredSoFar + kAhead) startedPastTheWindow.push_back(i);
          if (i > 0 && !firstDone) ++startedWhileFirstRan;
        });
        if (i == 0) {
          EXPECT_TRUE(awaited.Until(milliseconds(30000),
                                    [&] { return startedWhileFirstRan >= kAhead - 1; }))
              << "only " << startedWhileFirstRan << " jobs started beside the first";
          // Time for a job past the window to start, were it let: the
          // others return at once, so a worker free to take job 8 does
          // within microseconds.
          awaited.Until(milliseconds(200), [&] { return startedWhileFirstRan >= kAhead; });
          awaited.Change([&] { firstDone = true; });
        }
        return 0;
      },
      [&](std::size_t, int&&) { awaited.Change([&] { ++deliveredSoFar; }); });
  EXPECT_EQ(startedWhileFirstRan, kAhead - 1);
  EXPECT_EQ(startedPastTheWindow, std::vector<std::size_t>{});
}

// The job runs until idle has been called twice: about 200 ms at one call
// in 100 ms, waited for up to fifty times that.
TEST(OrderedJobsTest, IdleIsCalledWhileTheNextResultIsAwaited) {
  Awaited awaited;
  int idles = 0;
  int deliveries = 0;
  RunInOrder<int>(
      1, 2, 2,
      [&](std::size_t, unsigned) {
        EXPECT_TRUE(awaited.Until(milliseconds(10000), [&] { return idles >= 2; }))
            << "idle was called " << idles << " times";
        return 1;
      },
      [&](std::size_t, int&&) { ++deliveries; }, [&] { awaited.Change([&] { ++idles; }); });
  EXPECT_EQ(deliveries, 1);
  EXPECT_GE(idles, 2);
}

TEST(OrderedJobsTest, NoJobsDeliverNothing) {
  bool called = false;
  RunInOrder<int>(
      0, 4, 4, [&](std::size_t, unsigned) { called = true; return 0; },
      [&](std::size_t, int&&) { called = true; });
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace glyph::art
