/*
 * Checks how a showing order is filled: counting up in mode 0, and by random draws without
 * repetition in the other modes tried. OrderState carries the count, mode and target vector, and
 * FakeRandomSource supplies fixed draws and records the calls made on it. Small cases are worked
 * by hand, while large ones are compared with WalkReference, a slow but simple way to the same
 * result. The last test goes through Catalogue itself and checks when a built order is dropped.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "catalog/catalog.h"
#include "support/fake_random_source.h"

namespace glyph {
namespace {

using testing::FakeRandomSource;
using Order = std::vector<std::int16_t>;

// A catalogue count, a showing mode and the order they are written to.
struct OrderState {
  int pictureCount = 0;
  std::int16_t changeMode = 0;
  Order showOrder;
};

OrderState StateOf(int count, std::int16_t changeMode) {
  OrderState state;
  state.pictureCount = count;
  state.changeMode = changeMode;
  // Positions count from 1, so a 0 left in the result shows a place that was not written.
  state.showOrder.assign(static_cast<std::size_t>(count), 0);
  return state;
}

void BuildShowOrder(OrderState& state, RandomSource& random) {
  FillShowOrder(state.showOrder, state.pictureCount, state.changeMode, random);
}

TEST(BuildShowOrderTest, SequentialModeCountsUpWithoutDrawing) {
  for (int count : {1, 2, 7}) {
    OrderState state = StateOf(count, 0);
    FakeRandomSource random;
    BuildShowOrder(state, random);
    Order expected;
    for (int i = 1; i <= count; ++i) expected.push_back(static_cast<std::int16_t>(i));
    EXPECT_EQ(state.showOrder, expected);
    // Sequential mode must leave the random source alone, neither reseeding it nor drawing from
    // it.
    EXPECT_EQ(random.calls, "");
  }
}

// Each draw r picks the k-th free position, k = floor(r x remaining) + 1.
TEST(BuildShowOrderTest, RandomModeMapsEachDrawToTheKthFreePosition) {
  struct Case {
    const char* what;
    std::int16_t changeMode;
    std::vector<double> draws;
    Order expected;
  };
  const Case cases[] = {
      {"draws of 0 take the first free position", 1, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}},
      {"draws just below 1 take the last", 1,
       {0.9999999999999999, 0.9999999999999999, 0.9999999999999999, 0.9999999999999999,
        0.9999999999999999},
       {5, 4, 3, 2, 1}},
      // 5 free: k=3 -> 3; {1,2,4,5}: k=3 -> 4; {1,2,5}: k=2 -> 2; {1,5}: k=2 -> 5.
      {"the middle, counted among the free ones", 1, {0.5, 0.5, 0.5, 0.5, 0.5}, {3, 4, 2, 5, 1}},
      // 5 free: floor(0.2 x 5) + 1 = 2; {1,3,4,5}: floor(0.75 x 4) + 1 = 4 -> 5;
      // {1,3,4}: floor(0.34 x 3) + 1 = 2 -> 3; {1,4}: floor(0.49 x 2) + 1 = 1 -> 1.
      {"boundaries of the ranks", 1, {0.2, 0.75, 0.34, 0.49, 0.99}, {2, 5, 3, 1, 4}},
      {"any mode but 0 is random", 5, {0.5, 0.5, 0.5, 0.5, 0.5}, {3, 4, 2, 5, 1}},
      {"a negative mode is random too", -1, {0, 0, 0, 0, 0}, {1, 2, 3, 4, 5}},
      {"one picture", 1, {0.7}, {1}},
  };
  for (const Case& c : cases) {
    OrderState state = StateOf(static_cast<int>(c.expected.size()), c.changeMode);
    FakeRandomSource random(c.draws);
    BuildShowOrder(state, random);
    EXPECT_EQ(state.showOrder, c.expected) << c.what;
    // One reseed before each draw, so two letters for each picture. The last picture has a single
    // free position left and still costs a reseed and a draw.
    std::string reseedThenDraw;
    for (std::size_t i = 0; i < c.expected.size(); ++i) reseedThenDraw += "RD";
    EXPECT_EQ(random.calls, reseedThenDraw) << c.what;
  }
}

// The rank is held between 1 and the number of free positions. 1.0 of 4 gives rank 5, cut to 4;
// -0.5 of {1,2,3} gives a rank below 1, raised to 1; 7.0 of {2,3} gives 15, cut to 2, which is
// position 3; the last draw takes position 2.
TEST(BuildShowOrderTest, DrawsOutsideTheUnitRangeStillGiveAPermutation) {
  OrderState state = StateOf(4, 1);
  FakeRandomSource random({1.0, -0.5, 7.0, 0.0});
  BuildShowOrder(state, random);
  EXPECT_EQ(state.showOrder, (Order{4, 1, 3, 2}));
}

// The positions a walk from 1 counting the free ones reaches, as a
// reference for large catalogues.
Order WalkReference(const std::vector<double>& draws, int count) {
  // Index 0 stays unused because positions start at 1. `draws` must hold at least `count` values
  // from 0 up to but not including 1, or k would match no free position.
  std::vector<bool> taken(static_cast<std::size_t>(count) + 1, false);
  Order order;
  for (int remaining = count, d = 0; remaining > 0; --remaining, ++d) {
    int k = static_cast<int>(draws[static_cast<std::size_t>(d)] * remaining) + 1;
    for (int j = 1; j <= count; ++j) {
      // The rank goes down just for free positions, because the left side of && is tested first.
      // Where it reaches 0 is the k-th free one.
      if (!taken[static_cast<std::size_t>(j)] && --k == 0) {
        taken[static_cast<std::size_t>(j)] = true;
        order.push_back(static_cast<std::int16_t>(j));
        break;
      }
    }
  }
  return order;
}

TEST(BuildShowOrderTest, LargeCataloguesMatchTheWalk) {
  // 1023, 1024 and 1025 lie around a power of two and 4097 is just above another, where a search
  // by halves would be most likely to slip.
  for (int count : {1000, 1023, 1024, 1025, 4097}) {
    std::vector<double> draws;
    // A xorshift generator, whose state must not be 0. Adding the count gives each size its own
    // draws, the same on every run.
    std::uint64_t x = 88172645463325252ull + static_cast<std::uint64_t>(count);
    for (int i = 0; i < count; ++i) {
      x ^= x << 13;
      x ^= x >> 7;
      x ^= x << 17;
      // The upper 53 bits fit a double exactly, and the factor 2^-53 brings them into the range
      // from 0 to just below 1.
      draws.push_back(static_cast<double>(x >> 11) * 0x1.0p-53);
    }
    OrderState state = StateOf(count, 1);
    FakeRandomSource random(draws);
    BuildShowOrder(state, random);
    EXPECT_EQ(state.showOrder, WalkReference(draws, count)) << count << " pictures";
  }
}

TEST(BuildShowOrderTest, EmptyCatalogueReturnsAtOnce) {
  for (std::int16_t mode : {0, 1}) {
    OrderState state;
    state.changeMode = mode;
    // The order has places although the count is 0, so writing to it or clearing it would show.
    state.showOrder = {9, 9};
    FakeRandomSource random({0.5});
    BuildShowOrder(state, random);
    EXPECT_EQ(state.showOrder, (Order{9, 9}));
    EXPECT_EQ(random.calls, "");
  }
}

// The count says 5 but the order has 2 places. Positions 3 to 5 must not be written past its end,
// and the vector must not grow.
TEST(BuildShowOrderTest, PlacesTheOrderLacksAreSkipped) {
  for (std::int16_t mode : {0, 1}) {
    OrderState state = StateOf(5, mode);
    state.showOrder.resize(2);
    FakeRandomSource random({0, 0, 0, 0, 0});
    BuildShowOrder(state, random);
    EXPECT_EQ(state.showOrder, (Order{1, 2}));
  }
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// Three draws of 0.5 give rank 2 of {1,2,3}, rank 2 of {1,3} and then the 1 that is left, hence 2,
// 3, 1. Sorting or appending must empty the order, as its positions would no longer match the
// paths.
TEST(CatalogueShowOrderTest, CoversEveryPictureAndGoesWhenThePathsChange) {
  Catalogue catalogue;
  for (const char16_t* path : {u"c", u"a", u"b"}) catalogue.Append(path);
  FakeRandomSource random({0.5, 0.5, 0.5});
  catalogue.BuildShowOrder(1, random);
  EXPECT_EQ(catalogue.ShowOrder(), (Order{2, 3, 1}));
  catalogue.Sort();
  EXPECT_TRUE(catalogue.ShowOrder().empty()) << "an order over the old positions";
  catalogue.BuildShowOrder(0, random);
  EXPECT_EQ(catalogue.ShowOrder(), (Order{1, 2, 3}));
  catalogue.Append(u"d");
  EXPECT_TRUE(catalogue.ShowOrder().empty());
}

}  // namespace
}  // namespace glyph
