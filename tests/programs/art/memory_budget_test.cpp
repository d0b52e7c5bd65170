#include "art/command/memory_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace glyph::art {
namespace {

TEST(MemoryBudget, SharesThatDoNotFitWaitAndALargeOneIsTakenAlone) {
  MemoryBudget budget(100);
  {
    MemoryBudget::Share a = budget.Take(60);
    MemoryBudget::Share b = budget.Take(40);  // fits beside a
    EXPECT_EQ(budget.Held(), 100u);
  }
  EXPECT_EQ(budget.Held(), 0u);
  // Larger than the budget: taken when nothing else is held.
  MemoryBudget::Share large = budget.Take(150);
  EXPECT_EQ(budget.Held(), 150u);
  large.Release();
  large.Release();  // once only
  EXPECT_EQ(budget.Held(), 0u);
}

TEST(MemoryBudget, ManyThreadsTakingSharesNeverHoldMoreThanTheBudget) {
  MemoryBudget budget(100);
  std::atomic<int> done{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        MemoryBudget::Share share = budget.Take(30 + (t * 7 + i) % 40);
        MemoryBudget::Share moved = std::move(share);  // held on by the one moved to
        std::this_thread::yield();
      }
      ++done;
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(done, 8);
  EXPECT_EQ(budget.Held(), 0u);
  EXPECT_LE(budget.MostHeld(), 100u);
}

}  // namespace
}  // namespace glyph::art
