// The dialog's behaviour on an in-memory window and file system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "catalog/catalog.h"
#include "scr/dialog/dialog_controller.h"
#include "base/utf.h"
#include "scr/dialog/fake_host.h"
#include "scr/dialog/fake_view.h"

namespace glyph::dialog {
namespace {

using testing::FakeHost;
using testing::FakeView;

constexpr Pixel kRed = 0x00FF0000;
constexpr Pixel kBlue = 0x000000FF;

// Each test drives controller_ and then reads what reached view_, settings_, catalogue_ or the
// host. controller_ is declared last because its constructor is handed the other four, and members
// are built in declaration order.
class Dialog : public ::testing::Test {
 protected:
  Dialog() : controller_(settings_, catalogue_, host_.Dialog(), view_, u"https://glyphorama.example.org/") {}

  void SetUp() override {
    settings_.changeMode = 0;
    settings_.fadeCount = 3;
    settings_.fadeSpeed = 1;
    settings_.kindEnabled = {1, 1, 1, 1};
    // The attributes differ on purpose: a browse lists a kind in several passes, and only all of
    // them together find the three pictures. As the tests below show, kind 0 takes the bmp, kind 1
    // the gif and kind 2 the jpg.
    host_.files.Add(u"D:\\Pics\\a.bmp", 0);
    host_.files.Add(u"D:\\Pics\\b.jpg", kAttrArchive);
    host_.files.Add(u"D:\\Pics\\c.gif", kAttrReadOnly);
    host_.files.AddRoot(u"D:\\Empty");
    host_.files.Add(u"E:\\Other\\x.jpg", 0);
    host_.files.Add(u"E:\\Other\\y.gif", 0);
  }

  // The state after start-up with the folder scanned.
  void LoadWithFolder(const std::u16string& folder) {
    settings_.imageFolder = folder;
    // The scan has to come first, because Load lists what the catalogue holds and does not fill
    // it.
    ScanFolder(catalogue_, host_.files, folder, settings_.kindEnabled);
    controller_.Load();
  }

  SaverSettings settings_;
  Catalogue catalogue_;
  FakeHost host_;
  FakeView view_;
  DialogController controller_;
};

// ------------------------------------------------------------------ load --

TEST_F(Dialog, LoadFillsTheControlsFromTheSettings) {
  settings_.changeMode = 1;
  settings_.fadeCount = 3;
  settings_.fadeSpeed = 250;
  settings_.kindEnabled = {1, 0, 1, 0};
  LoadWithFolder(u"D:\\Pics");
  EXPECT_EQ(view_.orderMarks[0], Mark::kOff);
  EXPECT_EQ(view_.orderMarks[1], Mark::kOn);
  EXPECT_EQ(view_.countBar, 3);
  EXPECT_EQ(view_.texts[TextControl::kFadeCountText], u"3");
  EXPECT_EQ(view_.speedBar, 250);
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"2");
  EXPECT_EQ(view_.texts[TextControl::kFolderPath], u"D:\\Pics");
  // Indexing the map gives empty text for a control never written, so this line cannot tell "set
  // to empty" from "not set". Tests that need the difference use count().
  EXPECT_EQ(view_.texts[TextControl::kPreviewSize], u"");
  EXPECT_EQ(view_.kindMarks, (std::array<std::optional<Mark>, 4>{Mark::kOn, Mark::kOff, Mark::kOn,
                                                                  Mark::kOff}));
  EXPECT_EQ(controller_.AnimationOrigin().x, 800);
  EXPECT_EQ(controller_.AnimationOrigin().y, 600);
}

TEST_F(Dialog, LoadLeavesDesignValuesForSettingsTheControlsRefuse) {
  // Each value lies outside what its control accepts: there are two order options, the bars end
  // below 12 and 1500, and a kind mark knows only 0 and 1. Marks are optionals, so an untouched
  // one differs from one set to kOff.
  settings_.changeMode = 2;
  settings_.fadeCount = 12;
  settings_.fadeSpeed = 1500;
  settings_.kindEnabled = {1, 2, 1, 1};
  controller_.Load();
  EXPECT_FALSE(view_.orderMarks[0]);
  EXPECT_FALSE(view_.orderMarks[1]);
  EXPECT_EQ(view_.countBar, 9);
  EXPECT_EQ(view_.texts.count(TextControl::kFadeCountText), 0u);  // the design "9" stays
  EXPECT_EQ(view_.speedBar, 1);
  EXPECT_FALSE(view_.kindMarks[1]);
  EXPECT_EQ(view_.kindMarks[0], Mark::kOn);
}

TEST_F(Dialog, LoadWithoutPicturesLeavesTheCountEmpty) {
  controller_.Load();
  EXPECT_TRUE(view_.list.empty());
  // Load does not write the count at all for an empty catalogue, whereas a browse that finds
  // nothing writes "0".
  EXPECT_EQ(view_.texts.count(TextControl::kPictureCount), 0u);
}

TEST_F(Dialog, LoadListsAnEmptyEntryForAFileDeletedAfterTheScan) {
  settings_.imageFolder = u"D:\\Pics";
  ScanFolder(catalogue_, host_.files, settings_.imageFolder, settings_.kindEnabled);
  host_.files.Remove(u"D:\\Pics\\b.jpg");
  controller_.Load();
  // The catalogue still holds three pictures, so the missing file keeps its place as an empty name
  // and is counted. The view sorts the list, which puts the empty name first.
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"", u"a.bmp", u"c.gif"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"3");
}

TEST_F(Dialog, LoadTakesThePointerOrTheOrigin) {
  controller_.Load();
  ASSERT_EQ(controller_.AnimationOrigin().x, 800);
  // The second Load has to overwrite the 800, 600 of the first, not keep it, when no position is
  // available.
  view_.pointer = std::nullopt;
  controller_.Load();
  EXPECT_EQ(controller_.AnimationOrigin().x, 0);
  EXPECT_EQ(controller_.AnimationOrigin().y, 0);
}

// ---------------------------------------------------------------- browse --

TEST_F(Dialog, BrowseListsTheChosenFolderWithALiveCount) {
  LoadWithFolder(u"E:\\Other");
  // Load has already written a count, which would stand in front of the ones under test.
  view_.countHistory.clear();
  view_.folderChoices = {u"D:\\Pics"};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.browserOpenedAt, std::vector<std::u16string>{u"E:\\Other"});
  EXPECT_EQ(view_.texts[TextControl::kFolderPath], u"D:\\Pics");
  // One write for each picture as it is found, then a last one with the total, so the 3 comes
  // twice.
  EXPECT_EQ(view_.countHistory, (std::vector<std::u16string>{u"1", u"2", u"3", u"3"}));
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg", u"c.gif"}));
  EXPECT_GE(view_.yields, 3);
  // The catalogue and the folder setting stay as they were.
  EXPECT_EQ(settings_.imageFolder, u"E:\\Other");
  EXPECT_EQ(catalogue_.Count(), 2);
}

TEST_F(Dialog, BrowseOfAFolderWithoutPicturesCountsZero) {
  view_.folderChoices = {u"D:\\Empty"};
  controller_.BrowseFolder();
  EXPECT_TRUE(view_.list.empty());
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"0");
}

TEST_F(Dialog, BrowseWithOnlyJpegListsThatKind) {
  // Browsing reads the kind switches from the settings, so with only index 2 on, the bmp and the
  // gif are passed over.
  settings_.kindEnabled = {0, 0, 1, 0};
  view_.folderChoices = {u"D:\\Pics"};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.list, std::vector<std::u16string>{u"b.jpg"});
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"1");
}

TEST_F(Dialog, ACancelledBrowseLeavesTheDialogAsItWas) {
  LoadWithFolder(u"D:\\Pics");
  const auto before = view_.texts;
  const auto listBefore = view_.list;
  // The log of patterns grows with each listing, so an unchanged size proves that the file system
  // was not asked.
  const size_t listingsBefore = host_.files.ListedPatterns().size();
  view_.folderChoices = {std::nullopt};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.texts, before);
  EXPECT_EQ(view_.list, listBefore);
  // Nothing is listed: not the root of the current drive ("\*.bmp"), nor
  // anything else.
  EXPECT_EQ(host_.files.ListedPatterns().size(), listingsBefore);
}

TEST_F(Dialog, ACollectorFailureShowsTheSystemTextOnce) {
  // The listing fails before it yields a name, which leaves the count at 0. Only one kind is on,
  // to keep the number of failing listings at 1 * 3.
  host_.files.failListingsIn[u"D:\\Pics"] = 0;
  host_.files.errorText = u"The network name is no longer available.";
  settings_.kindEnabled = {1, 0, 0, 0};
  view_.folderChoices = {u"D:\\Pics"};
  controller_.BrowseFolder();
  // One message per failing listing (one kind, three passes), never more.
  EXPECT_EQ(view_.messages, std::vector<std::u16string>(3, u"The network name is no longer available."));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"0");
}

// ------------------------------------------------------------ re-entrancy --

TEST_F(Dialog, AKindSwitchDuringABrowseLeavesTheBrowseWhole) {
  LoadWithFolder(u"E:\\Other");
  view_.folderChoices = {u"D:\\Pics"};
  view_.countHistory.clear();
  // After the first file the user switches "*.gif" off: that switch's own
  // yield and scan run inside the browse.
  view_.onYield = {[&] { controller_.ToggleKind(1); }};
  controller_.BrowseFolder();
  EXPECT_EQ(settings_.kindEnabled[1], 0);
  // The browse kept its passes and kinds: c.gif (read-only, pass 3) is there.
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg", u"c.gif"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"3");
  // The switch rebuilt the catalogue from the folder shown (the browse's).
  EXPECT_EQ(settings_.imageFolder, u"D:\\Pics");
  // Catalogue and list differ here: the switch's scan, without gif, leaves a.bmp and b.jpg, while
  // the browse goes on to list three.
  EXPECT_EQ(catalogue_.Count(), 2);
}

TEST_F(Dialog, ClosingDuringABrowseEndsItWithoutTouchingTheWindow) {
  view_.folderChoices = {u"D:\\Pics"};
  // Command 3 closes the window while the browse waits in its yield. On return the browse has to
  // notice this before its next call to the view, since each recorded call after closing raises
  // touchedAfterClose.
  view_.onYield = {[&] { controller_.Command(3); }};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.closes, 1);
  EXPECT_EQ(view_.touchedAfterClose, 0);
  EXPECT_TRUE(controller_.Closed());
}

TEST_F(Dialog, ASecondBrowseTakesOverFromTheFirst) {
  // The choices are taken in order: the outer browse gets D:\Pics, the inner one, started at the
  // first yield, gets E:\Other and runs to its end. The outer one must then add neither its names
  // nor its count.
  view_.folderChoices = {u"D:\\Pics", u"E:\\Other"};
  view_.onYield = {[&] { controller_.BrowseFolder(); }};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.texts[TextControl::kFolderPath], u"E:\\Other");
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"x.jpg", u"y.gif"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"2");
}

TEST_F(Dialog, ASecondBrowseCancelledLetsTheFirstFinish) {
  // A browse supersedes an earlier one only once a folder has been chosen. Were it to do so on
  // opening the folder browser, this cancel would leave the first list unfinished.
  view_.folderChoices = {u"D:\\Pics", std::nullopt};
  view_.onYield = {[&] { controller_.BrowseFolder(); }};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.browserOpenedAt.size(), 2u);
  EXPECT_EQ(view_.texts[TextControl::kFolderPath], u"D:\\Pics");
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg", u"c.gif"}));
}

TEST_F(Dialog, ClearDuringABrowseEndsIt) {
  view_.folderChoices = {u"D:\\Pics"};
  view_.onYield = {[&] { controller_.ClearList(); }};
  controller_.BrowseFolder();
  EXPECT_TRUE(view_.list.empty());
  EXPECT_EQ(view_.texts[TextControl::kFolderPath], u"");
  // Clearing leaves the count empty, not "0", so the interrupted browse must not write its closing
  // total afterwards.
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"");
}

TEST_F(Dialog, APreviewDuringABrowseLeavesTheBrowseWhole) {
  LoadWithFolder(u"E:\\Other");
  host_.pictures.Add(u"E:\\Other\\x.jpg", 640, 480, kRed);
  view_.chosen = 0;
  view_.folderChoices = {u"D:\\Pics"};
  view_.onYield = {[&] { controller_.Preview(); }};
  controller_.BrowseFolder();
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg", u"c.gif"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"3");
}

TEST_F(Dialog, AnOverlappedListFillGivesWayToTheNewerOne) {
  // Enough pictures that the fill after a switch yields partway.
  for (int i = 0; i < kNamesPerYield * 2; ++i) {
    // Numbers from 1000 up keep the names equally long, so text order is number order, and z.gif
    // sorts behind all the names that start with p.
    host_.files.Add(u"F:\\Many\\" + testing::NumberedName(1000 + i, u".bmp"), 0);
  }
  host_.files.Add(u"F:\\Many\\z.gif", 0);
  LoadWithFolder(u"F:\\Many");
  // The first switch (gif off) yields for its mark, then during its list
  // fill the user switches gif on again.
  view_.onYield = {nullptr, [&] { controller_.ToggleKind(1); }};
  controller_.ToggleKind(1);
  EXPECT_EQ(settings_.kindEnabled[1], 1);
  // The outer fill lacks z.gif and would end with one name fewer. The full size shows that the
  // inner fill stood and that the outer one neither replaced it nor added to it.
  ASSERT_EQ(view_.list.size(), static_cast<size_t>(kNamesPerYield * 2 + 1));
  EXPECT_EQ(view_.list.back(), u"z.gif");
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], Utf8ToUtf16(std::to_string(kNamesPerYield * 2 + 1)));
}

// ---------------------------------------------------------- kind switches --

TEST_F(Dialog, SwitchingAKindRebuildsTheCatalogueAndTheList) {
  LoadWithFolder(u"D:\\Pics");
  controller_.ToggleKind(1);
  EXPECT_EQ(settings_.kindEnabled[1], 0);
  EXPECT_EQ(view_.kindMarks[1], Mark::kOff);
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"2");
  EXPECT_EQ(catalogue_.Count(), 2);
  // c.gif has left the catalogue by now, so only a fresh scan of the folder can bring it back.
  controller_.ToggleKind(1);
  EXPECT_EQ(view_.kindMarks[1], Mark::kOn);
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"b.jpg", u"c.gif"}));
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"3");
}

TEST_F(Dialog, ASwitchLeavingNoPictureEmptiesListAndCount) {
  settings_.kindEnabled = {0, 1, 0, 0};
  LoadWithFolder(u"D:\\Pics");
  controller_.ToggleKind(1);
  EXPECT_TRUE(view_.list.empty());
  // Like clearing, a switch that leaves nothing empties the count, where a browse would show "0".
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"");
}

TEST_F(Dialog, AKindReadAsTwoAlternatesWithThreeAndKeepsItsMark) {
  settings_.kindEnabled = {1, 1, 2, 1};
  LoadWithFolder(u"D:\\Pics");
  controller_.ToggleKind(2);
  // A switch flips the lowest bit instead of storing 0 or 1: 2 becomes 3, and 3 becomes 2 again.
  // Neither value has a mark, so the mark stays unset, and the list without b.jpg shows that 3
  // does not enable the kind.
  EXPECT_EQ(settings_.kindEnabled[2], 3);
  EXPECT_FALSE(view_.kindMarks[2]);
  EXPECT_EQ(view_.list, (std::vector<std::u16string>{u"a.bmp", u"c.gif"}));
  controller_.ToggleKind(2);
  EXPECT_EQ(settings_.kindEnabled[2], 2);
}

TEST_F(Dialog, AfterClearASwitchChangesOnlyItsMarkAndTheFolderSetting) {
  LoadWithFolder(u"D:\\Pics");
  controller_.ClearList();
  EXPECT_TRUE(view_.list.empty());
  EXPECT_EQ(view_.texts[TextControl::kFolderPath], u"");
  EXPECT_EQ(view_.texts[TextControl::kPictureCount], u"");
  const int scansBefore = static_cast<int>(host_.files.ListedPatterns().size());
  // The switch takes its folder from the text on show, which is now empty. It stores that in the
  // settings and stops before scanning, so the three pictures found earlier stay in the catalogue.
  controller_.ToggleKind(0);
  EXPECT_EQ(view_.kindMarks[0], Mark::kOff);
  EXPECT_EQ(settings_.imageFolder, u"");
  EXPECT_EQ(static_cast<int>(host_.files.ListedPatterns().size()), scansBefore);
  EXPECT_EQ(catalogue_.Count(), 3);  // the catalogue is not rebuilt
}

TEST_F(Dialog, ASwitchClosedDuringItsYieldStops) {
  LoadWithFolder(u"D:\\Pics");
  // The yield comes before the rescan. Closing there has to keep the switch from rebuilding the
  // catalogue, which would otherwise fall from 3 pictures to 2.
  view_.onYield = {[&] { controller_.RequestClose(); }};
  controller_.ToggleKind(0);
  EXPECT_EQ(view_.touchedAfterClose, 0);
  EXPECT_EQ(catalogue_.Count(), 3);
}

// ------------------------------------------------------- order and bars --

TEST_F(Dialog, ChoosingAnOptionSetsTheModeAndBothMarks) {
  // Mode 2 leaves both marks unset on loading, so the kOff below must have been written by
  // ChooseOrder and is no leftover.
  settings_.changeMode = 2;
  controller_.Load();
  controller_.ChooseOrder(1);
  EXPECT_EQ(settings_.changeMode, 1);
  EXPECT_EQ(view_.orderMarks[0], Mark::kOff);
  EXPECT_EQ(view_.orderMarks[1], Mark::kOn);
  // Choosing the same option again must not toggle it off.
  controller_.ChooseOrder(1);
  EXPECT_EQ(settings_.changeMode, 1);
  controller_.ChooseOrder(0);
  EXPECT_EQ(settings_.changeMode, 0);
  EXPECT_EQ(view_.orderMarks[0], Mark::kOn);
}

TEST_F(Dialog, TheCountBarShowsItsValue) {
  controller_.Load();
  // The field is set directly, as a user's drag would move the bar, and before the notification,
  // because BarChanged reads the value back from the view.
  view_.countBar = 8;
  controller_.BarChanged(Bar::kFadeCount);
  EXPECT_EQ(view_.texts[TextControl::kFadeCountText], u"8");
  EXPECT_EQ(settings_.fadeCount, 3);  // only saving passes it on
}

// --------------------------------------------------------------- preview --

TEST_F(Dialog, PreviewShowsTheSizeAndAThumbnail) {
  LoadWithFolder(u"D:\\Pics");
  host_.pictures.Add(u"D:\\Pics\\a.bmp", 640, 480, kRed);
  // The choice has to follow the loading, since replacing the list resets it to -1.
  view_.chosen = 0;
  controller_.Preview();
  EXPECT_EQ(host_.pictures.LoadedPaths(), std::vector<std::u16string>{u"D:\\Pics\\a.bmp"});
  EXPECT_EQ(view_.texts[TextControl::kPreviewSize], u"640 * 480");
  EXPECT_TRUE(view_.thumbnailShown);
  // The longer side is scaled to 100 and the other follows: 480 * 100 / 640 = 75. The pixel
  // checked below is the last of the last row, so the fill has to reach the corner.
  EXPECT_EQ(view_.thumbnail.Width(), 100);
  EXPECT_EQ(view_.thumbnail.Height(), 75);
  EXPECT_EQ(view_.thumbnail.Row(74)[99], kRed);
  EXPECT_EQ(view_.pointerChanges, (std::vector<bool>{true, false}));
}

TEST_F(Dialog, APictureThatCannotBePreviewedKeepsThePreviousOne) {
  LoadWithFolder(u"D:\\Pics");
  host_.pictures.Add(u"D:\\Pics\\a.bmp", 300, 400, kBlue);
  view_.chosen = 0;
  controller_.Preview();
  // The file exists on the disk but is not registered as a picture, so loading fails. The preview
  // then shows the picture held from before, 300 by 400, which scales to 75 by 100.
  view_.chosen = 1;  // b.jpg is no picture
  controller_.Preview();
  EXPECT_EQ(view_.texts[TextControl::kPreviewSize], u"300 * 400");
  EXPECT_EQ(view_.thumbnail.Width(), 75);
  EXPECT_EQ(view_.thumbnail.Height(), 100);
  EXPECT_EQ(view_.thumbnail.Row(50)[40], kBlue);
  EXPECT_TRUE(view_.thumbnailShown);
}

TEST_F(Dialog, BeforeAnyPictureThePreviewIsTheEmptyBlackBox) {
  LoadWithFolder(u"D:\\Pics");
  view_.chosen = 2;
  controller_.Preview();
  // With nothing loaded yet, the controller's picture is 45 by 41. Scaled to width 100 its height
  // is 41 * 100 / 45 = 91.1, cut to 91.
  EXPECT_EQ(view_.texts[TextControl::kPreviewSize], u"45 * 41");
  EXPECT_EQ(view_.thumbnail.Width(), 100);
  EXPECT_EQ(view_.thumbnail.Height(), 91);
  EXPECT_EQ(view_.thumbnail.Row(90)[99], 0u);
}

TEST_F(Dialog, NoChosenEntryNoPreview) {
  LoadWithFolder(u"D:\\Pics");
  view_.chosen = -1;
  controller_.Preview();
  EXPECT_TRUE(host_.pictures.LoadedPaths().empty());
  // The missing choice is noticed before the pointer turns busy, so there is nothing to undo.
  EXPECT_TRUE(view_.pointerChanges.empty());
}

// ------------------------------------------------------------- commands --

TEST_F(Dialog, TheWebAddressGoesToTheShell) {
  controller_.OpenHomePage();
  EXPECT_EQ(view_.opened, std::vector<std::u16string>{u"https://glyphorama.example.org/"});
  EXPECT_EQ(view_.pointerChanges, (std::vector<bool>{true, false}));
}

TEST_F(Dialog, AnAddressThatIsNoWebAddressIsNeverOpened) {
  // A second controller on the same view, differing only in its address.
  DialogController other(settings_, catalogue_, host_.Dialog(), view_, u"C:\\Windows\\system32\\cmd.exe");
  other.OpenHomePage();
  EXPECT_TRUE(view_.opened.empty());
  // The pointer turns busy and back even when the address is refused, so the refusal comes between
  // the two changes or leaves them in place.
  EXPECT_EQ(view_.pointerChanges, (std::vector<bool>{true, false}));
}

// Tests of saving, which writes a real file and so needs a real folder. saving_ shares settings,
// catalogue and view with the base fixture but has a host whose program folder is folder_. The
// order of the members matters: savingHost_ needs folder_, and saving_ needs savingHost_.
class DialogSaving : public Dialog {
 protected:
  DialogSaving() : folder_(MakeFolder()) {}
  ~DialogSaving() override { std::filesystem::remove_all(folder_); }

  static std::filesystem::path MakeFolder() {
    // The test's name keeps the folders of different tests apart. Removing the folder first clears
    // what an aborted run left, which could otherwise pass for output of this one.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (std::string("glyph-dialog-") +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::optional<std::string> Bytes() const {
    // Binary mode keeps the \r\n pairs as they are on the disk. A file that does not exist gives
    // nullopt, which the cancel test tells apart from an empty one.
    std::ifstream in(folder_ / "Glyphorama.ini", std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder_;
  FakeHost savingHost_{Utf8ToUtf16(folder_.string())};
  DialogController saving_{settings_, catalogue_, savingHost_.Dialog(), view_, u"https://glyphorama.example.org/"};
};

TEST_F(DialogSaving, SetWritesEveryKeyFromTheControlsAndCloses) {
  saving_.Load();
  saving_.ChooseOrder(1);
  view_.countBar = 5;
  view_.speedBar = 101;
  view_.texts[TextControl::kFolderPath] = u"D:\\Pics";
  // Order and kinds are saved from the settings, which their switches change at once; the bars and
  // the folder are read from the controls at the time of saving.
  settings_.kindEnabled = {1, 0, 1, 1};
  // Command 2 saves and closes, command 3 closes without saving.
  saving_.Command(2);
  EXPECT_EQ(view_.closes, 1);
  EXPECT_EQ(settings_.imageFolder, u"D:\\Pics");
  EXPECT_EQ(settings_.fadeCount, 3);  // the saver reads the new values next time
  // The comparison is byte for byte, so it also fixes the order of the keys, the line ends, and
  // the space that stands before numbers but not before the folder.
  const std::string expected =
      "[Section]\r\n"
      "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE= 1\r\n"
      "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x89\xF1\x90\x94= 5\r\n"
      "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x91\xAC\x82\xB3= 101\r\n"
      "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=D:\\Pics\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x30= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x31= 0\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x32= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x33= 1\r\n";
  EXPECT_EQ(Bytes(), expected);
}

// The folder text cannot stand on one line of the file: that one key is
// not written, the keys after it still are, and the dialog closes.
TEST_F(DialogSaving, AWriteThatFailsStopsNeitherTheOtherWritesNorTheClosing) {
  saving_.Load();
  // Written as it is, the line break would end the value and turn the rest into a section heading
  // of its own.
  view_.texts[TextControl::kFolderPath] = u"D:\\Pics\r\n[Other]";
  saving_.Command(2);
  EXPECT_EQ(view_.closes, 1);
  const std::string expected =
      "[Section]\r\n"
      "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE= 0\r\n"
      "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x89\xF1\x90\x94= 3\r\n"
      "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x91\xAC\x82\xB3= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x30= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x31= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x32= 1\r\n"
      "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F\x33= 1\r\n";
  EXPECT_EQ(Bytes(), expected);
}

TEST_F(DialogSaving, AReadOnlyFileStaysAsItWasAndTheDialogStillCloses) {
  const std::filesystem::path file = folder_ / "Glyphorama.ini";
  const std::string before = "[Section]\r\nkept=as it was\r\n";
  std::ofstream(file, std::ios::binary) << before;
  // Taking away the write permission makes the save itself fail, while the file can still be read
  // for the comparison.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  saving_.Load();
  saving_.ChooseOrder(1);
  saving_.Command(2);
  EXPECT_EQ(view_.closes, 1);
  EXPECT_EQ(Bytes(), before);
  // The permission returns before the fixture deletes the folder, since a read-only file can block
  // its own removal on Windows.
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

TEST_F(DialogSaving, CancelAndTheCloseBoxWriteNothing) {
  saving_.Load();
  saving_.ChooseOrder(1);
  // This changes the settings in memory at once, yet nothing may reach the disk without command 2.
  saving_.ToggleKind(0);
  saving_.Command(3);
  EXPECT_EQ(view_.closes, 1);
  EXPECT_FALSE(Bytes());
  saving_.Command(2);  // a late click after closing does nothing
  EXPECT_FALSE(Bytes());
  EXPECT_EQ(view_.closes, 1);
}

}  // namespace
}  // namespace glyph::dialog
