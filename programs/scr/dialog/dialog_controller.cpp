/*
 * Runs the settings dialog by moving values between the view, the settings and the catalogue. A
 * picture list comes from a folder browse or from the catalogue; either way the names are resolved
 * first and the list is replaced in one step. Work that yields may be re-entered, so it compares
 * its own copy of a counter with the member after each yield: browseGeneration_ for collecting,
 * listVersion_ for filling. Once closed_ is set, the handlers return without touching the view.
 * Order, kinds and folder are kept in the settings as they change, while the bars are read from
 * the view when saving.
 */
#include "scr/dialog/dialog_controller.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "catalog/catalog.h"
#include "scr/dialog/decimal_text.h"
#include "scr/dialog/fade_bars.h"
#include "scr/dialog/file_collector.h"
#include "scr/dialog/listed_names.h"
#include "scr/dialog/saved_settings.h"
#include "scr/dialog/thumbnail.h"
#include "scr/dialog/web_address.h"
#include "base/raster.h"
#include "scr/settings/settings.h"

namespace glyph::dialog {

namespace {

// The off-screen preview box before any picture: 45 x 41, black.
constexpr int kEmptyPreviewWidth = 45;
constexpr int kEmptyPreviewHeight = 41;

}  // namespace

// Settings, catalogue, view and the services' objects are kept by reference, so they must outlive
// the controller. Nothing is shown until Load.
DialogController::DialogController(SaverSettings& settings, Catalogue& catalogue,
                                   DialogServices services, DialogView& view,
                                   std::u16string homePage)
    : settings_(settings),
      catalogue_(catalogue),
      host_(std::move(services)),
      view_(view),
      homePage_(std::move(homePage)),
      previewPicture_(kEmptyPreviewWidth, kEmptyPreviewHeight),
      previewSize_{kEmptyPreviewWidth, kEmptyPreviewHeight} {}

void DialogController::Load() {
  // A change mode that has no marks leaves both options as the view drew them.
  if (std::optional<OrderMarks> marks = OrderMarksFor(settings_.changeMode)) {
    view_.SetOrderMark(0, marks->sequential);
    view_.SetOrderMark(1, marks->random);
  }
  // A value the bar cannot take leaves its design value.
  if (kFadeCountBar.Accepts(settings_.fadeCount)) {
    view_.SetBarValue(Bar::kFadeCount, settings_.fadeCount);
    BarChanged(Bar::kFadeCount);
  }
  if (kFadeSpeedBar.Accepts(settings_.fadeSpeed)) {
    view_.SetBarValue(Bar::kFadeSpeed, settings_.fadeSpeed);
  }
  ReplaceList({});
  // Filled without yielding, so no other handler can run in the middle of Load.
  if (!catalogue_.Empty()) ListCatalogue(false);
  view_.SetText(TextControl::kPreviewSize, u"");
  view_.SetText(TextControl::kFolderPath, settings_.imageFolder);
  for (const PictureKindEntry& kind : kPictureKinds) {
    const std::int16_t value = settings_.kindEnabled[static_cast<std::size_t>(kind.index)];
    if (std::optional<Mark> mark = MarkForValue(value)) view_.SetKindMark(kind.index, *mark);
  }
  // Kept as the 16-bit screen coordinates the animations start from.
  const std::optional<ScreenPoint> pointer = view_.PointerPosition();
  // The cast keeps the low 16 bits: an x of 40000 becomes -25536.
  animationOrigin_ = {static_cast<std::int16_t>(pointer ? pointer->x : 0),
                      static_cast<std::int16_t>(pointer ? pointer->y : 0)};
}

// `browse` is the generation the caller took when it started; a newer browse or a clear makes it
// stale.
bool DialogController::StillCurrent(unsigned browse) const {
  return !closed_ && browse == browseGeneration_;
}

// Works in two stages: collecting paths with a live count, then resolving them to names. The
// closed_ test is repeated after the folder chooser, as the window may go away while that is open.
void DialogController::BrowseFolder() {
  if (closed_) return;
  const std::optional<std::u16string> chosen =
      view_.ChooseFolder(view_.Text(TextControl::kFolderPath));
  // Cancelled, or not a file-system folder: the dialog stays as it was.
  if (closed_ || !chosen) return;

  // A browse already collecting (this one was started from inside it) ends
  // when it next looks up: the newer choice wins.
  const unsigned browse = ++browseGeneration_;
  view_.SetText(TextControl::kFolderPath, *chosen);
  DialogFileCollector collector(host_.files, *chosen, settings_.kindEnabled);
  for (;;) {
    const DialogFileCollector::Step step = collector.Next();
    if (step == DialogFileCollector::Step::kFinished) break;
    if (step == DialogFileCollector::Step::kTaken) {
      view_.SetText(TextControl::kPictureCount, DecimalText(collector.Count()));
      view_.YieldToEventLoop();
    } else {
      // Once per failure; the collector has ended the pattern that failed.
      view_.ShowMessage(host_.files.LastErrorText());
    }
    // Checked after a message as well as after a yield, before the collector or the view is used
    // again.
    if (!StillCurrent(browse)) return;
  }

  // Taken only now, so a kind switch during the collecting does not stop this browse, but one
  // during the name fill does. The switch changes listVersion_ and not the generation, which is
  // why the callback tests both.
  const unsigned version = listVersion_;
  bool finished = false;
  const std::vector<std::u16string> names = ListedNames(
      host_.files, collector.Paths(),
      [&] {
        view_.YieldToEventLoop();
        return StillCurrent(browse) && version == listVersion_;
      },
      kNamesPerYield, &finished);
  // An overtaken fill writes nothing: the list and count belong to whatever replaced them.
  if (!finished) return;
  ReplaceList(names);
  // Also "0" for a folder without pictures.
  view_.SetText(TextControl::kPictureCount, DecimalText(view_.ListCount()));
}

void DialogController::ClearList() {
  if (closed_) return;
  ++browseGeneration_;  // a browse still collecting would refill the list
  // This also bumps listVersion_, which stops a kind switch's fill that is still yielding.
  ReplaceList({});
  view_.SetText(TextControl::kFolderPath, u"");
  view_.SetText(TextControl::kPictureCount, u"");
}

// The new value is stored and marked even when no scan follows, as with an empty or missing
// folder.
void DialogController::ToggleKind(int kind) {
  if (closed_ || kind < 0 || kind >= kKindCount) return;
  std::int16_t& value = settings_.kindEnabled[static_cast<std::size_t>(kind)];
  value = ToggledKind(value);
  if (std::optional<Mark> mark = MarkForValue(value)) view_.SetKindMark(kind, *mark);
  view_.YieldToEventLoop();  // so that the new mark is painted before the scan
  if (closed_) return;

  // Read after the yield, because a browse run inside it may have changed the folder.
  settings_.imageFolder = view_.Text(TextControl::kFolderPath);
  if (settings_.imageFolder.empty()) return;
  if (!FolderExists(host_.files, settings_.imageFolder)) return;
  view_.SetText(TextControl::kPictureCount, u"");
  ScanFolder(catalogue_, host_.files, settings_.imageFolder, settings_.kindEnabled);
  // Emptying the list first overtakes any older fill; ListCatalogue then takes its copy of the new
  // version.
  ReplaceList({});
  // With no pictures the count stays blank here, whereas a browse shows "0".
  if (catalogue_.Empty()) return;
  ListCatalogue(true);
}

void DialogController::ListCatalogue(bool yielding) {
  // A copy: a kind switch run while this one yields rebuilds the catalogue.
  const std::vector<std::u16string> paths = catalogue_.Paths();
  const unsigned version = listVersion_;
  bool finished = false;
  // Stays empty when not yielding, so ListedNames gets no callback to run.
  std::function<bool()> keepGoing;
  if (yielding) {
    keepGoing = [&] {
      view_.YieldToEventLoop();
      // A handler run by the yield finishes before this test, so a list it replaced shows up as a
      // changed version.
      return !closed_ && version == listVersion_;
    };
  }
  const std::vector<std::u16string> names =
      ListedNames(host_.files, paths, keepGoing, kNamesPerYield, &finished);
  if (!finished) return;
  ShowNames(names);
}

void DialogController::ShowNames(const std::vector<std::u16string>& names) {
  ReplaceList(names);
  view_.SetText(TextControl::kPictureCount, DecimalText(view_.ListCount()));
}

// Every change of the list goes through here, which is what makes listVersion_ reliable; changing
// the view's list directly would let an overtaken fill overwrite it.
void DialogController::ReplaceList(const std::vector<std::u16string>& names) {
  ++listVersion_;
  if (names.empty()) {
    view_.ClearList();
  } else {
    view_.ReplaceList(names);
  }
}

void DialogController::ChooseOrder(int option) {
  if (closed_ || (option != 0 && option != 1)) return;
  view_.SetOrderMark(option, Mark::kOn);
  // option ^ 1 is the other option, 0 for 1 and 1 for 0; the guard above admits no other value.
  view_.SetOrderMark(option ^ 1, Mark::kOff);
  settings_.changeMode = static_cast<std::int16_t>(option);
}

// Only the fade count has a text beside it to update; the speed is simply read at the save.
void DialogController::BarChanged(Bar bar) {
  if (closed_ || bar != Bar::kFadeCount) return;
  view_.SetText(TextControl::kFadeCountText, DecimalText(view_.BarValue(Bar::kFadeCount)));
}

void DialogController::Preview() {
  if (closed_) return;
  const std::optional<std::u16string> entry = view_.ChosenListEntry();
  if (!entry) return;
  view_.SetBusyPointer(true);
  view_.HideThumbnail();
  const std::u16string path = view_.Text(TextControl::kFolderPath) + u"\\" + *entry;
  // A large picture may be decoded reduced (down to the thumbnail's size):
  // the size text still shows its natural size.
  MemorySurface loaded;
  PictureSize natural;
  // Loaded into a local surface, so a failed or empty load leaves the previous picture and size
  // intact.
  if (host_.pictures.Load(path, loaded, &natural, kThumbnailSide, kThumbnailSide) &&
      loaded.Width() > 0 && loaded.Height() > 0) {
    previewPicture_ = std::move(loaded);
    previewSize_ = natural;
  }
  // Otherwise the previous picture is shown again.
  view_.SetText(TextControl::kPreviewSize,
                PreviewSizeText(previewSize_.width, previewSize_.height));
  // Shaped from the natural size, while the copy below reads the decoded surface's own size: a
  // 4000 x 3000 picture decoded at 400 x 300 is copied from 400 x 300.
  const ThumbnailSize size = ThumbnailSizeFor(previewSize_.width, previewSize_.height);
  if (thumbnail_.Resize(size.width, size.height)) {
    StretchCopyColorOnColor(previewPicture_,
                            {0, 0, previewPicture_.Width(), previewPicture_.Height()}, thumbnail_,
                            {0, 0, size.width, size.height});
  }
  view_.ShowThumbnail(thumbnail_);
  view_.SetBusyPointer(false);
}

void DialogController::Command(int index) {
  switch (index) {
    case 0: BrowseFolder(); break;
    case 1: ClearList(); break;
    case 2:
      if (closed_) return;
      // Must come before RequestClose, which sets closed_ and would make SaveSettings return
      // without writing.
      SaveSettings();
      RequestClose();
      break;
    case 3: RequestClose(); break;
    default: break;
  }
}

void DialogController::SaveSettings() {
  if (closed_) return;
  SavedValues values;
  values.changeMode = settings_.changeMode;
  // Taken from the view, because moving a bar does not update settings_.
  values.fadeCount = view_.BarValue(Bar::kFadeCount);
  values.fadeSpeed = view_.BarValue(Bar::kFadeSpeed);
  settings_.imageFolder = view_.Text(TextControl::kFolderPath);
  values.folder = settings_.imageFolder;
  values.kindEnabled = settings_.kindEnabled;
  // A write that fails is skipped; the others still run.
  WriteSavedEntries(SavedEntries(values, host_.codePage), host_.settingsFile,
                    host_.codePage);
}

void DialogController::OpenHomePage() {
  if (closed_) return;
  view_.SetBusyPointer(true);
  if (IsWebAddress(homePage_)) view_.OpenAddress(homePage_);
  view_.SetBusyPointer(false);
}

void DialogController::RequestClose() {
  if (closed_) return;
  // Set before the window is closed, so a handler called during CloseWindow returns at once and a
  // second request does nothing.
  closed_ = true;
  view_.CloseWindow();
}

}  // namespace glyph::dialog
