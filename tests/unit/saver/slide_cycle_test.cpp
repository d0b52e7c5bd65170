/*
 * Drives a SlideCycle through a small catalogue of numbered pictures and checks which picture it
 * shows, when the show order is renewed and when it gives up. The cycle asks the fixture's
 * callback to load each path; the callback logs the path in tried and refuses those in missing. A
 * test can therefore change missing between calls and the same cycle meets the change. The
 * catalogue and the random source are read afterwards to see whether a new order was made.
 */
#include "saver/slide_cycle.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/fake_random_source.h"

namespace glyph {
namespace {

using ::testing::ElementsAre;
using testing::FakeRandomSource;

// A catalogue of pictures "1" .. "n"; `missing` cannot be loaded.
struct Pictures {
  glyph::Catalogue catalogue;
  std::int16_t changeMode;
  FakeRandomSource random;
  std::set<std::u16string> missing;
  std::vector<std::u16string> tried;

  Pictures(int count, std::vector<std::int16_t> order, int changeMode = 0)
      : changeMode(static_cast<std::int16_t>(changeMode)) {
    // Names are a single character, so they are digits only for counts up to 9.
    for (int i = 1; i <= count; ++i) catalogue.Append(std::u16string(1, u'0' + i));
    catalogue.SetShowOrder(std::move(order));
  }
  // The callback keeps a pointer to this object, so the Pictures must stay in place for as long as
  // the cycle is used.
  SlideCycle Cycle() {
    return SlideCycle(catalogue, changeMode, random, [this](const std::u16string& path) {
      tried.push_back(path);
      return missing.count(path) == 0;
    });
  }
};

// Stops at the first failed load, so the result can be shorter than asked. Positions turn into
// names because picture n is named n.
std::vector<std::u16string> Shown(SlideCycle& cycle, int pictures) {
  std::vector<std::u16string> shown;
  for (int i = 0; i < pictures; ++i) {
    if (!cycle.LoadNextPicture()) break;
    shown.push_back(std::u16string(1, u'0' + cycle.ShownPosition()));
  }
  return shown;
}

TEST(SlideCycle, WalksTheOrderAndBuildsANewOneRightAfterTheLastOfAPass) {
  // Sequential mode rebuilds 1, 2, 3; a different first order shows when
  // the rebuild happens.
  Pictures c(3, {3, 1, 2});
  SlideCycle cycle = c.Cycle();
  ASSERT_TRUE(cycle.LoadNextPicture());
  EXPECT_EQ(cycle.ShowIndex(), 1);
  EXPECT_EQ(cycle.ShownPosition(), 3);
  ASSERT_TRUE(cycle.LoadNextPicture());
  ASSERT_TRUE(cycle.LoadNextPicture());
  EXPECT_EQ(cycle.ShownPosition(), 2);
  // The last of the pass is still shown, and the new order is already there.
  EXPECT_EQ(cycle.ShowIndex(), 0);
  EXPECT_THAT(c.catalogue.ShowOrder(), ElementsAre(1, 2, 3));
  EXPECT_THAT(Shown(cycle, 4), ElementsAre(u"1", u"2", u"3", u"1"));
}

TEST(SlideCycle, RandomModeDrawsAFreshOrderEachPass) {
  Pictures c(4, {1, 2, 3, 4}, /*changeMode=*/1);
  SlideCycle cycle = c.Cycle();
  // Three of four pictures leave the pass unfinished; the fourth ends it and must reseed.
  Shown(cycle, 3);
  EXPECT_EQ(c.random.reseeds, 0);
  Shown(cycle, 1);
  EXPECT_GT(c.random.reseeds, 0) << "no new order after the pass";
}

TEST(SlideCycle, ASinglePictureIsLoadedAgainWithoutANewOrder) {
  Pictures c(1, {1}, /*changeMode=*/1);
  SlideCycle cycle = c.Cycle();
  EXPECT_THAT(Shown(cycle, 3), ElementsAre(u"1", u"1", u"1"));
  EXPECT_EQ(c.random.reseeds, 0);
  EXPECT_EQ(cycle.ShowIndex(), 0);
}

TEST(SlideCycle, SkipsPicturesThatCannotBeLoaded) {
  Pictures c(4, {1, 2, 3, 4});
  c.missing = {u"2", u"4"};
  SlideCycle cycle = c.Cycle();
  // The second call tries "2" and goes on to "3"; the third tries "4", ends the pass and shows
  // "1".
  EXPECT_THAT(Shown(cycle, 4), ElementsAre(u"1", u"3", u"1", u"3"));
}

TEST(SlideCycle, ASkippedLastPictureStillEndsThePass) {
  Pictures c(3, {3, 1, 2});
  c.missing = {u"2"};
  SlideCycle cycle = c.Cycle();
  EXPECT_THAT(Shown(cycle, 2), ElementsAre(u"3", u"1"));
  // "2" ends the pass: the order is rebuilt and "1" follows.
  ASSERT_TRUE(cycle.LoadNextPicture());
  EXPECT_EQ(cycle.ShownPosition(), 1);
  EXPECT_THAT(c.catalogue.ShowOrder(), ElementsAre(1, 2, 3));
}

TEST(SlideCycle, GivesUpAfterTryingEveryEntryOnce) {
  for (int changeMode : {0, 1}) {
    Pictures c(5, {2, 4, 1, 5, 3}, changeMode);
    c.missing = {u"1", u"2", u"3", u"4", u"5"};
    SlideCycle cycle = c.Cycle();
    EXPECT_FALSE(cycle.LoadNextPicture());
    EXPECT_EQ(std::set<std::u16string>(c.tried.begin(), c.tried.end()).size(), 5u);
    // A random order drawn in mid-call can repeat entries, so up to two passes of five are
    // allowed.
    EXPECT_LE(c.tried.size(), 10u) << "bounded tries";
    if (changeMode == 0) {
      EXPECT_EQ(c.tried.size(), 5u);
    }
  }
}

TEST(SlideCycle, FindsPicturesAgainOnceTheyAreBack) {
  Pictures c(2, {1, 2});
  SlideCycle cycle = c.Cycle();
  ASSERT_TRUE(cycle.LoadNextPicture());
  c.missing = {u"1", u"2"};
  EXPECT_FALSE(cycle.LoadNextPicture());
  EXPECT_FALSE(cycle.LoadNextPicture());
  EXPECT_EQ(cycle.ShownPosition(), 1) << "the last shown stays";
  // With "1" still missing, success has to move the shown position from 1 to 2.
  c.missing = {u"1"};
  ASSERT_TRUE(cycle.LoadNextPicture());
  EXPECT_EQ(cycle.ShownPosition(), 2);
}

TEST(SlideCycle, AnEmptyCatalogueLoadsNothing) {
  Pictures c(0, {});
  SlideCycle cycle = c.Cycle();
  EXPECT_FALSE(cycle.LoadNextPicture());
  EXPECT_TRUE(c.tried.empty());
}

}  // namespace
}  // namespace glyph
