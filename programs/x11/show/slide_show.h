#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <utility>

#include "base/memory_surface.h"
#include "base/random.h"
#include "catalog/catalogue.h"
#include "platform/linux/huge_page_surface.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "saver/fade_overlay.h"
#include "saver/fit_picture.h"
#include "saver/picture_load_ahead.h"
#include "saver/saver_art_font.h"
#include "saver/saver_clock.h"
#include "saver/saver_screen.h"
#include "saver/saver_settings.h"
#include "x11/scan/background_scan.h"

namespace glyph::x11 {

struct ShowOptions {
  std::u16string folder;                       // the picture folder, as the message names it
  std::u16string artFont{kSaverArtFont.face};  // a face name or a font file
  bool verbose = false;                        // a folder that cannot be read is told on stderr
  bool invert = false;                         // light ink on a dark background, the tones reversed
  bool fit = false;  // the art over the picture's rectangle, not from the top-left corner
  SaverDelay duration{0};  // each picture's time on the screen; 0: as its fades and pauses take
};

// The saver for a window we draw ourselves: the shared saver state machine
// (SaverScreen) with views that keep the art and the fading picture apart
// (Art(), OverlayPicture() at Placement() with Opacity()), for the caller
// to blend into its frame. RunDue(now) does what is due and says how long
// until it is next needed.
//
// Around the shared saver it adds what a hack needs:
// - FadeSpeed 1 to 9 steps every 10 ms, as the Windows timers do;
// - a new window size lays out again: the art of the picture shown is
//   printed anew for that size and the fading picture refitted, while the
//   fade and the order go on;
// - a slide never waits for the next picture to be decoded: while it is
//   still being decoded ahead, the slide is tried again a few ms later;
// - with no picture to show (an empty, missing or unreadable folder, or
//   every picture gone) the art of a message stands in the window, and the
//   folder is listed again every second until a picture can be shown.
class SlideShow {
 public:
  SlideShow(const SaverSettings& settings, BackgroundScan& scan, TextService& text,
            PictureLoader& pictures, PictureLoadAhead* ahead, RandomSource& random,
            ShowOptions options);
  ~SlideShow();

  // Lists the folder and shows the first picture (or the message) for a
  // window of this size.
  void Start(SaverTime now, int width, int height);
  void Resize(SaverTime now, int width, int height);
  // Does what is due at `now`; the time until it is next needed.
  SaverDelay RunDue(SaverTime now);

  const Surface& Art() const { return art_; }
  const Surface& OverlayPicture() const { return display_; }
  OverlayPlacement Placement() const { return placement_; }
  // The opacity the picture is seen at; 0 while it is hidden.
  int Opacity() const { return shown_ ? opacity_ : 0; }

  // What changed since the last call: the art (everything is redrawn), or
  // only the fading picture's opacity or presence.
  bool TakeArtChanged() { return std::exchange(artChanged_, false); }
  bool TakeFadeChanged() { return std::exchange(fadeChanged_, false); }

  // The longest the shared saver may stay waiting for a picture that does
  // not load before the folder is listed again (two slide checks).
  static constexpr SaverDelay kStuckLimit{2500};

 private:
  class ArtView;
  class FadeView;

  // With nothing shown: starts the show once the walk has found pictures
  // that load, else (the walk over) shows the message. The time until it
  // next needs a look.
  SaverDelay WaitForPictures(SaverTime now);
  // Puts the next of the pictures not yet tried into the catalogue (a
  // limited number at a time); false when there are none.
  bool TakeNewPictures();
  // At the end of a pass (ShowIndex 0): a new walk begins, and the next
  // pass runs over everything known. True when the catalogue was rebuilt;
  // the show ends (screen_ null) when it came out empty.
  bool AtPassEnd();
  // The catalogue of one pass from the known pictures: all of them, or
  // when there are more than it holds, a fresh random choice (random
  // order) or the next run of them (in order).
  void FillCatalogue(std::span<const std::u16string> paths);
  // A fresh saver at the window's size over the catalogue as it stands;
  // false (and the message shown) when no picture loads.
  bool Begin(SaverTime now);
  void ShowMessage();
  Colour Paper() const { return options_.invert ? kBlack : kWhite; }
  Colour Ink() const { return options_.invert ? kWhite : kBlack; }

  SaverSettings settings_;
  BackgroundScan& scan_;
  TextService& text_;
  PictureLoader& pictures_;
  PictureLoadAhead* ahead_;
  RandomSource& random_;
  ShowOptions options_;

  Catalogue catalogue_;
  MemorySurface original_, resized_, charScan_;
  // Read whole at every step of a fade: in huge pages where the kernel
  // gives them.
  linux_host::HugePageSurface art_, display_;
  std::unique_ptr<ArtView> artView_;
  std::unique_ptr<FadeView> fadeView_;
  std::unique_ptr<SaverScreen> screen_;
  int width_ = 0, height_ = 0;
  bool message_ = false;
  FolderProblem problem_ = FolderProblem::kNone;  // the message's, of the last walk
  std::uint64_t takenVersion_ = 0;  // of the known pictures the catalogue was made from
  std::size_t tried_ = 0;           // of the known pictures, those tried already
  std::size_t knownTotal_ = 0;      // how many were known at the last take
  bool takenWhole_ = false;         // the last take was of a finished walk
  bool catalogueWhole_ = false;     // the catalogue holds all that was known then
  bool newPicture_ = false;         // converted since the last pass end
  std::size_t windowStart_ = 0;     // in order, of more than a pass holds: where the next starts
  SaverTime nextLook_{};        // when the message is up: the next listing
  std::optional<SaverTime> stuckSince_;  // waiting for a picture that does not load

  OverlayPlacement placement_;
  int opacity_ = 0;
  bool shown_ = false;
  bool artChanged_ = false;
  bool fadeChanged_ = false;
};

}  // namespace glyph::x11
