#include "art/command/ordered_jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace glyph::art {
namespace {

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

TEST(OrderedJobsTest, ASlowFirstJobHoldsBackNoMoreThanTheWindow) {
  std::atomic<bool> firstDone{false};
  std::atomic<std::size_t> startedWhileFirstRan{0};
  RunInOrder<int>(
      100, 4, 8,
      [&](std::size_t i, unsigned) {
        if (i == 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          firstDone = true;
        } else if (!firstDone) {
          ++startedWhileFirstRan;
        }
        return 0;
      },
      [](std::size_t, int&&) {});
  // Jobs 1..7 may start while job 0 runs; job 8 must wait for its delivery.
  EXPECT_LE(startedWhileFirstRan.load(), 7u);
  EXPECT_GE(startedWhileFirstRan.load(), 1u);
}

TEST(OrderedJobsTest, IdleIsCalledWhileTheNextResultIsAwaited) {
  int idles = 0;
  int deliveries = 0;
  RunInOrder<int>(
      1, 2, 2,
      [](std::size_t, unsigned) {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        return 1;
      },
      [&](std::size_t, int&&) { ++deliveries; }, [&] { ++idles; });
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
