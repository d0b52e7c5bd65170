/*
 * Checks that a parallel loop runs each item exactly once, really spreads items over threads, and
 * passes an item's exception to its caller. The items record what happened in shared atomics or
 * under a mutex, and the checks read it after the call returns.
 */
#include "base/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace glyph {
namespace {

TEST(ParallelFor, EveryItemRunsOnceWhateverTheThreadCount) {
  // Covers the edges too: a thread count of 0 must still run all items, and 32 threads may find
  // one item or none.
  for (int threads : {0, 1, 2, 7, 32}) {
    for (std::size_t count : {0u, 1u, 5u, 100u}) {
      std::vector<std::atomic<int>> runs(count);
      ParallelFor(count, threads, [&](std::size_t i) { ++runs[i]; });
      for (std::size_t i = 0; i < count; ++i) {
        EXPECT_EQ(runs[i], 1) << "item " << i << " of " << count << " on " << threads;
      }
    }
  }
}

TEST(ParallelFor, UsesSeveralThreadsWhenItemsWaitForEachOther) {
  // Item 0 finishes only once item 1 has started: one thread alone would
  // never get there.
  std::atomic<bool> secondStarted{false};
  std::mutex lock;
  std::set<std::thread::id> ids;
  ParallelFor(2, 2, [&](std::size_t i) {
    {
      const std::lock_guard<std::mutex> guard(lock);
      ids.insert(std::this_thread::get_id());
    }
    if (i == 1) secondStarted = true;
    while (i == 0 && !secondStarted) std::this_thread::yield();
  });
  EXPECT_EQ(ids.size(), 2u);
}

TEST(ParallelFor, AnItemsExceptionReachesTheCaller) {
  std::atomic<int> ran{0};
  EXPECT_THROW(ParallelFor(50, 4,
                           [&](std::size_t i) {
                             // Counted before the throw, so item 3 is included in the total.
                             ++ran;
                             if (i == 3) throw std::runtime_error("item 3");
                           }),
               std::runtime_error);
  // Items 0 to 3 must have started; there is no upper bound, as the rest may or may not run after
  // the throw.
  EXPECT_GE(ran, 4);
}

}  // namespace
}  // namespace glyph
