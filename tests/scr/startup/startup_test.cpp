/*
 * Runs Main against a host that only writes down what it is asked, and checks the outcome and the
 * order of host calls for each kind of argument text. A test sets the host's input fields, calls
 * Main with a fresh settings and catalogue pair, then reads back what the host stored. In these
 * cases Main first asks for two window captions and stops if either is open. Otherwise it goes
 * straight to the preview, or loads the settings and goes on to the dialog, the saver or the end.
 */
#include "scr/startup/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "scr/startup/app_texts.h"
#include "base/utf.h"
#include "support/fake_random_source.h"

namespace glyph {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Records every step Main takes, in order, as short words.
class RecordingHost : public StartupHost {
 public:
  // Inputs, set before Main runs. The defaults describe a start without arguments or another
  // instance, with two pictures and a preview and saver that both succeed.
  std::u16string arguments;
  std::set<std::u16string> openCaptions;  // captions of windows already open
  int picturesAfterLoad = 2;
  bool previewAccepted = true;
  bool saverLoads = true;

  // Filled in by the calls below. ArgumentText and TopLevelWindowExists add no step, so an empty
  // list means Main did nothing beyond asking.
  std::vector<std::string> steps;
  std::vector<std::u16string> askedCaptions;
  std::int32_t previewHandle = 0;
  std::u16string messageText, messageCaption;
  SaverOptions saverOptions;
  // Copied inside LoadSaver, so it is the order the saver was handed, not whatever the catalogue
  // holds after Main.
  std::vector<std::int16_t> orderAtLoad;

  std::u16string ArgumentText() override { return arguments; }
  // The caption is noted before the answer is worked out, so captions that were not found are
  // listed too, in the order asked.
  bool TopLevelWindowExists(std::u16string_view caption) override {
    askedCaptions.emplace_back(caption);
    return openCaptions.count(std::u16string(caption)) > 0;
  }
  // Replaces whatever the catalogue held with picturesAfterLoad entries; 0 leaves it empty, which
  // leads to the no-picture message. The settings stay untouched.
  void LoadSettings(SaverSettings&, Catalogue& catalogue) override {
    steps.push_back("settings");
    catalogue.Clear();
    for (int i = 0; i < picturesAfterLoad; ++i) catalogue.Append(u"x.bmp");
  }
  void ShowMessage(std::u16string_view text, std::u16string_view caption) override {
    steps.push_back("message");
    messageText = text;
    messageCaption = caption;
  }
  void HideCursor() override { steps.push_back("hide cursor"); }
  bool StartPreview(std::int32_t hostWindow) override {
    steps.push_back("preview");
    previewHandle = hostWindow;
    return previewAccepted;
  }
  void RunSettingsDialog(SaverSettings&, Catalogue&) override { steps.push_back("dialog"); }
  // The step and the arguments are noted even when saverLoads is false, so a failed load still
  // shows up in steps.
  bool LoadSaver(const SaverSettings&, Catalogue& catalogue, const SaverOptions& options) override {
    steps.push_back("load saver");
    saverOptions = options;
    orderAtLoad = catalogue.ShowOrder();
    return saverLoads;
  }
  void ShowSaver() override { steps.push_back("show saver"); }
};

// What the program's entry point owns for Main.
struct Program {
  SaverSettings settings;
  Catalogue catalogue;
};

// The steps are the complete list in order: an extra host call fails a case just as a missing one
// does.
struct OutcomeCase {
  std::u16string arguments;
  std::vector<std::string> steps;
  StartOutcome outcome;
};

// The cases expect the mode letter in second place, in either case and after any first character:
// "xs" starts the saver like "/s", while "s" alone has no second character and ends after the
// settings. Empty text starts the saver.
TEST(Main, FollowsTheModeLetter) {
  using Steps = std::vector<std::string>;
  const Steps saverWithCursor = {"settings", "load saver", "show saver"};
  const Steps saverHidingCursor = {"settings", "load saver", "hide cursor", "show saver"};
  const OutcomeCase cases[] = {
      {u"", saverWithCursor, StartOutcome::kRunWindows},
      {u"/s", saverHidingCursor, StartOutcome::kRunWindows},
      {u"/S", saverHidingCursor, StartOutcome::kRunWindows},
      {u"-s", saverHidingCursor, StartOutcome::kRunWindows},
      {u"xs", saverHidingCursor, StartOutcome::kRunWindows},
      {u"/s 1234", saverHidingCursor, StartOutcome::kRunWindows},
      {u"/c", {"settings", "dialog"}, StartOutcome::kEnd},
      {u"/C:770", {"settings", "dialog"}, StartOutcome::kEnd},
      {u"/p 330", {"preview"}, StartOutcome::kRunWindows},
      {u"/P:330", {"preview"}, StartOutcome::kRunWindows},
      {u"/a", {"settings"}, StartOutcome::kEnd},
      {u"/x", {"settings"}, StartOutcome::kEnd},
      {u"s", {"settings"}, StartOutcome::kEnd},
      {u" ", {"settings"}, StartOutcome::kEnd},
  };
  for (const OutcomeCase& c : cases) {
    Program state;
    RecordingHost host;
    host.arguments = c.arguments;
    testing::FakeRandomSource random;  // draws 0: the order is still a permutation
    const std::string label = "arguments \"" + Utf16ToUtf8(c.arguments) + "\"";
    EXPECT_EQ(Main(state.settings, state.catalogue, host, random), c.outcome) << label;
    EXPECT_THAT(host.steps, ElementsAreArray(c.steps)) << label;
  }
}

// With the saver's caption open, a Main that stopped at the first hit would ask for one caption
// only and fail the last check, which also fixes the order: saver first, then dialog.
TEST(Main, AsksForBothInstanceMarkersEvenWhenTheFirstIsFound) {
  for (const std::u16string& open : {std::u16string(kSaverCaption), std::u16string(kDialogCaption)}) {
    for (std::u16string_view arguments : {u"/s", u"/c", u"/p 330", u""}) {
      Program state;
      RecordingHost host;
      host.arguments = std::u16string(arguments);
      host.openCaptions = {open};
      testing::FakeRandomSource random;  // draws 0: the order is still a permutation
      EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kEnd);
      EXPECT_TRUE(host.steps.empty()) << "a second instance must do nothing at all";
      EXPECT_THAT(host.askedCaptions, ElementsAre(kSaverCaption, kDialogCaption));
    }
  }
}

TEST(Main, PreviewTakesTheHandleAndReadsNoSettings) {
  Program state;
  RecordingHost host;
  host.arguments = u"/p:4711";
  testing::FakeRandomSource random;
  EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kRunWindows);
  EXPECT_EQ(host.previewHandle, 4711);
  EXPECT_THAT(host.steps, ElementsAre("preview"));
}

TEST(Main, PreviewEndsAtOnceWithoutAUsableHandle) {
  // No number, zero, no digits, and a number above 2147483647, the largest the 32-bit handle can
  // hold. None of them may reach StartPreview.
  for (std::u16string_view arguments : {u"/p", u"/p 0", u"/p abc", u"/p 99999999999"}) {
    Program state;
    RecordingHost host;
    host.arguments = std::u16string(arguments);
    testing::FakeRandomSource random;  // draws 0: the order is still a permutation
    EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kEnd);
    EXPECT_TRUE(host.steps.empty());
  }
  // A number that names no window: the host refuses it.
  Program state;
  RecordingHost host;
  host.arguments = u"/p 330";
  // The same "/p 330" gives kRunWindows when the host accepts it, so the refusal alone turns the
  // outcome into kEnd.
  host.previewAccepted = false;
  testing::FakeRandomSource random;
  EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kEnd);
}

TEST(Main, SaverWithoutPicturesShowsTheMessageAndEnds) {
  for (std::u16string_view arguments : {u"/s", u""}) {
    Program state;
    RecordingHost host;
    host.arguments = std::u16string(arguments);
    host.picturesAfterLoad = 0;
    testing::FakeRandomSource random;  // draws 0: the order is still a permutation
    EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kEnd);
    EXPECT_THAT(host.steps, ElementsAre("settings", "message"));
    // Spelled out rather than compared with kNoPictureMessage, so a change to the wording itself
    // is noticed here.
    EXPECT_EQ(host.messageText, u"画像ﾌｧｲﾙを指定して下さい！");
    EXPECT_EQ(host.messageCaption, u"Glyphorama");
  }
}

// The catalogue holds two entries here, so LoadSaver is reached; its false return must lead to the
// same message as having no pictures.
TEST(Main, SaverWhosePicturesAllFailEndsLikeAnEmptyOne) {
  Program state;
  RecordingHost host;
  host.arguments = u"/s";
  host.saverLoads = false;
  testing::FakeRandomSource random;
  EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kEnd);
  // The cursor was never hidden and the window never shown.
  EXPECT_THAT(host.steps, ElementsAre("settings", "load saver", "message"));
  EXPECT_EQ(host.messageText, kNoPictureMessage);
}

// The empty catalogue that stops the saver must not stop the dialog, and no message comes before
// it.
TEST(Main, DialogOpensWithAnEmptyCatalogue) {
  Program state;
  RecordingHost host;
  host.arguments = u"/c";
  host.picturesAfterLoad = 0;
  testing::FakeRandomSource random;
  EXPECT_EQ(Main(state.settings, state.catalogue, host, random), StartOutcome::kEnd);
  EXPECT_THAT(host.steps, ElementsAre("settings", "dialog"));
}

TEST(Main, SaverGetsAFreshOrderAndTheMouseRule) {
  struct Case {
    std::u16string arguments;
    bool mouseMovesEnd;
  };
  for (const Case& c : {Case{u"", false}, Case{u"/s", true}}) {
    Program state;
    // An order left over from six pictures: it must be replaced.
    for (int i = 0; i < 6; ++i) state.catalogue.Append(u"old.bmp");
    // No position among three pictures is 9, so any entry carried over would stand out in
    // orderAtLoad.
    state.catalogue.SetShowOrder({9, 9, 9, 9, 9, 9});
    RecordingHost host;
    host.arguments = c.arguments;
    host.picturesAfterLoad = 3;
    testing::FakeRandomSource random;  // draws 0: the order is still a permutation
    Main(state.settings, state.catalogue, host, random);
    EXPECT_EQ(host.saverOptions.mouseMovesEnd, c.mouseMovesEnd);
    // Positions count from 1: three pictures give 1 to 3, and with draws of 0 they come out in
    // ascending order.
    EXPECT_THAT(host.orderAtLoad, ElementsAre(1, 2, 3));
  }
}

}  // namespace
}  // namespace glyph
