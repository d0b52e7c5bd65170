#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "catalog/catalog.h"
#include "base/clock_random.h"

namespace glyph {
namespace {

using Order = std::vector<std::int16_t>;

Order RandomOrder(RandomSource& random, int count) {
  Catalogue catalogue;
  for (int i = 0; i < count; ++i) catalogue.Append(u"p.bmp");
  catalogue.BuildShowOrder(1, random);
  return catalogue.ShowOrder();
}

bool IsPermutation(Order order) {
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != static_cast<std::int16_t>(i + 1)) return false;
  }
  return true;
}

// Fresh generators stand for separate runs of the program. With 20 pictures
// two runs agree by chance once in 20! (about 2.4e18), so a set of all-equal
// orders means the clock did not reach the generator.
TEST(ClockRandomTest, SeparateRunsGiveDifferentPermutations) {
  std::set<Order> seen;
  for (int run = 0; run < 8; ++run) {
    ClockRandom random;
    const Order order = RandomOrder(random, 20);
    ASSERT_TRUE(IsPermutation(order));
    seen.insert(order);
  }
  EXPECT_GT(seen.size(), 1u);
}

TEST(ClockRandomTest, EveryPassOfOneRunDrawsAFreshPermutation) {
  ClockRandom random;
  std::set<Order> seen;
  for (int pass = 0; pass < 8; ++pass) {
    const Order order = RandomOrder(random, 20);
    ASSERT_TRUE(IsPermutation(order));
    seen.insert(order);
  }
  EXPECT_EQ(seen.size(), 8u);
}

// The clock is added to the running state, so a clock that does not move
// between re-seeds still gives a new value on every draw.
TEST(ClockRandomTest, ReseedsWithinOneClockTickStillDiffer) {
  ClockRandom random([] { return std::uint64_t{123456789}; });
  std::set<double> draws;
  for (int i = 0; i < 1000; ++i) {
    random.Reseed();
    draws.insert(random.Draw());
  }
  EXPECT_EQ(draws.size(), 1000u);
}

TEST(ClockRandomTest, DrawsFillTheUnitRangeWithFineSteps) {
  ClockRandom random([] { return std::uint64_t{42}; });
  double lowest = 1.0;
  double highest = 0.0;
  bool finerThan32Bits = false;
  for (int i = 0; i < 10000; ++i) {
    random.Reseed();
    const double r = random.Draw();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    lowest = std::min(lowest, r);
    highest = std::max(highest, r);
    if (std::ldexp(r, 32) != std::floor(std::ldexp(r, 32))) finerThan32Bits = true;
  }
  EXPECT_LT(lowest, 0.01);
  EXPECT_GT(highest, 0.99);
  EXPECT_TRUE(finerThan32Bits);
}

// Each draw picks uniformly among the free positions: over many orders of
// four pictures each of them opens the order about a quarter of the time.
TEST(ClockRandomTest, FirstPlaceIsSpreadEvenly) {
  ClockRandom random;
  int firsts[5] = {};
  const int runs = 8000;
  for (int i = 0; i < runs; ++i) ++firsts[RandomOrder(random, 4)[0]];
  for (int position = 1; position <= 4; ++position) {
    // Expected 2000 with a standard deviation near 39: the bound is over
    // ten deviations wide, so only a skewed generator fails it.
    EXPECT_NEAR(firsts[position], runs / 4, 400) << "position " << position;
  }
}

}  // namespace
}  // namespace glyph
