// The collection of one folder browse, one file per step.
#include <gtest/gtest.h>

#include "catalog/catalog.h"
#include "scr/dialog/file_collector.h"
#include "scr/dialog/fake_host.h"

namespace glyph::dialog {
namespace {

using Step = DialogFileCollector::Step;
// Index 0 stands for *.bmp and index 2 for *.jpg, as the listing tests below show. A kind is
// listed when its entry is 1; 0 and 2 both leave it out.
constexpr std::array<std::int16_t, 4> kAllKinds{1, 1, 1, 1};

// Returns each step up to and including kFinished. The guard ends the loop after 100000 steps, so
// a collector that never finishes yields a list without kFinished at its end instead of hanging
// the test.
std::vector<Step> RunToEnd(DialogFileCollector& collector) {
  std::vector<Step> steps;
  for (int guard = 0; guard < 100000; ++guard) {
    steps.push_back(collector.Next());
    if (steps.back() == Step::kFinished) break;
  }
  return steps;
}

class Collector : public ::testing::Test {
 protected:
  // The attributes are chosen against the passes 0, 32 and 1, which match a file's attributes
  // exactly. d.bmp carries read-only and archive together and so fits none of them; e.jpg is
  // hidden, and notes.txt has no picture extension.
  void SetUp() override {
    files_.Add(u"D:\\Pics\\a.bmp", 0);
    files_.Add(u"D:\\Pics\\b.jpg", kAttrArchive);
    files_.Add(u"D:\\Pics\\c.gif", kAttrReadOnly);
    files_.Add(u"D:\\Pics\\d.bmp", kAttrReadOnly | kAttrArchive);
    files_.Add(u"D:\\Pics\\e.jpg", kAttrHidden);
    files_.Add(u"D:\\Pics\\notes.txt", 0);
  }
  testing::FakeFileSystem files_;
};

TEST_F(Collector, TakesEachPictureInThePassOfItsAttribute) {
  DialogFileCollector collector(files_, u"D:\\Pics", kAllKinds);
  EXPECT_EQ(RunToEnd(collector), (std::vector<Step>{Step::kTaken, Step::kTaken, Step::kTaken,
                                               Step::kFinished}));
  // Found order: pass 0 (a.bmp), pass 32 (b.jpg), pass 1 (c.gif).
  EXPECT_EQ(collector.Paths(),
            (std::vector<std::u16string>{u"D:\\Pics\\a.bmp", u"D:\\Pics\\b.jpg", u"D:\\Pics\\c.gif"}));
  EXPECT_EQ(collector.Count(), 3);
  // A finished collector stays finished: a further run gives one kFinished and does not start the
  // passes again.
  EXPECT_EQ(RunToEnd(collector), std::vector<Step>{Step::kFinished});
}

TEST_F(Collector, ListsEachEnabledKindOncePerPass) {
  DialogFileCollector collector(files_, u"D:\\Pics", {0, 0, 1, 2});
  RunToEnd(collector);
  // One enabled kind gives three listings, one for each pass. The 2 at index 3 adds no pattern of
  // its own.
  EXPECT_EQ(
      files_.ListedPatterns(),
      (std::vector<std::u16string>{u"D:\\Pics\\*.jpg", u"D:\\Pics\\*.jpg", u"D:\\Pics\\*.jpg"}));
  EXPECT_EQ(collector.Paths(), std::vector<std::u16string>{u"D:\\Pics\\b.jpg"});
}

TEST_F(Collector, ReportsThePassUnderWay) {
  DialogFileCollector collector(files_, u"D:\\Pics", kAllKinds);
  std::vector<std::int16_t> attributes;
  while (collector.Next() == Step::kTaken) attributes.push_back(collector.Attribute());
  // Attribute() is read right after each kTaken, so it still names the pass that took that file.
  EXPECT_EQ(attributes, (std::vector<std::int16_t>{0, 32, 1}));
}

TEST_F(Collector, ADriveRootKeepsItsDoubledSeparator) {
  files_.Add(u"C:\\a.bmp", 0);
  DialogFileCollector collector(files_, u"C:\\", {1, 0, 0, 0});
  RunToEnd(collector);
  // The folder already ends in a separator and the collector adds another before the pattern, so
  // the drive root gives two in a row, in the pattern and in the path.
  EXPECT_EQ(files_.ListedPatterns().front(), u"C:\\\\*.bmp");
  EXPECT_EQ(collector.Paths(), std::vector<std::u16string>{u"C:\\\\a.bmp"});
}

TEST_F(Collector, AFileThatVanishedFailsOnceAndEndsItsPattern) {
  files_.Add(u"D:\\Pics\\f.bmp", 0);
  // a.bmp is still listed but can no longer be examined. f.bmp has attribute 0 and would be taken
  // in pass 0 if "*.bmp" went on after the failure, so its absence from Paths() shows that the
  // pattern ended.
  files_.vanishedNames.insert(u"a.bmp");
  DialogFileCollector collector(files_, u"D:\\Pics", kAllKinds);
  const std::vector<Step> steps = RunToEnd(collector);
  // a.bmp fails in each of the three passes and ends "*.bmp" there, before
  // f.bmp is reached; every other pattern still runs.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::kFailed), 3);
  EXPECT_EQ(collector.Paths(),
            (std::vector<std::u16string>{u"D:\\Pics\\b.jpg", u"D:\\Pics\\c.gif"}));
}

TEST_F(Collector, AListingThatFailsMidwayEndsOnlyThatPattern) {
  files_.failListingsIn[u"D:\\Pics"] = 0;
  DialogFileCollector collector(files_, u"D:\\Pics", {1, 0, 0, 0});
  const std::vector<Step> steps = RunToEnd(collector);
  // One enabled kind over three passes gives three failures: a broken listing ends its pattern,
  // and the next pass still tries again.
  EXPECT_EQ(steps, (std::vector<Step>{Step::kFailed, Step::kFailed, Step::kFailed, Step::kFinished}));
  EXPECT_EQ(collector.Count(), 0);
}

TEST_F(Collector, AFolderThatCannotBeListedFailsOnceAndEnds) {
  DialogFileCollector collector(files_, u"E:\\Gone", kAllKinds);
  EXPECT_EQ(RunToEnd(collector), (std::vector<Step>{Step::kFailed, Step::kFinished}));
  // Unlike a listing that breaks midway, a folder that cannot be listed at all stops the whole
  // collection, so the other kinds and passes are not tried.
  EXPECT_EQ(files_.ListedPatterns().size(), 1u);
}

TEST_F(Collector, StopsAddingAtTheCountLimit) {
  testing::FakeFileSystem many;
  // The same name over and over keeps the fake's look-ups short.
  for (int i = 0; i < kMaxPictures + 5; ++i) many.Add(u"D:\\Many\\p.bmp");
  DialogFileCollector collector(many, u"D:\\Many", kAllKinds);
  int taken = 0;
  while (collector.Next() == Step::kTaken) ++taken;
  EXPECT_EQ(taken, kMaxPictures);
  EXPECT_EQ(collector.Count(), kMaxPictures);
  EXPECT_EQ(collector.Next(), Step::kFinished);
}

}  // namespace
}  // namespace glyph::dialog
