#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "art/art_renderer.h"
#include "art/text_target.h"
#include "base/memory_surface.h"
#include "base/random.h"
#include "catalog/catalog.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "saver/fade_overlay.h"
#include "saver/fit_picture.h"
#include "saver/slide_cycle.h"
#include "x11/show/load_ahead_loader.h"
#include "x11/show/show_timer.h"

namespace glyph::x11 {

struct ShowOptions {
  std::u16string folder;                      // the picture folder, a program path
  std::u16string artFont = u"Lucida Console";  // a face name or a font file
};

// The saver's slide cycle and fade for a window we draw ourselves, run by
// time instead of by window-system timers: RunDue(now) does what is due and
// says how long until it is next needed. The art and the fading picture are
// kept apart (Art(), OverlayPicture() at Placement() with Opacity()), for
// the caller to blend into its frame.
//
// The timing is the Windows program's: a one-second slide timer, fade
// timers of FadeSpeed ms (below 10 ticks every 10 ms, 0 never), the
// opacity steps of FadeOverlay, and a one-second pause after each fade-out
// during which nothing runs and the picture keeps its last opacity. The
// pause is a deadline, not a sleep.
//
// When no picture can be shown (an empty, missing or unreadable folder) the
// art of a message stands in the window and the folder is looked at again
// at every slide tick.
class SlideShow final : private OverlayView {
 public:
  static constexpr int kSlideIntervalMs = 1000;

  SlideShow(SaverState& state, FileSystem& files, TextService& text, PictureLoader& pictures,
            LoadAheadLoader* ahead, RandomSource& random, ShowOptions options);
  ~SlideShow() override;

  // Scans the folder, calibrates the art font and converts the first picture
  // for a window of this size; starts the slide timer.
  void Start(ShowClock::time_point now, int width, int height);
  // Lays out again for a new window size: art re-rendered at the new column
  // count, the fading picture refitted.
  void Resize(int width, int height);
  // Does what is due at `now`; the time until it is next needed.
  ShowClock::duration RunDue(ShowClock::time_point now);

  const Surface& Art() const { return art_; }
  const Surface& OverlayPicture() const { return display_; }
  OverlayPlacement Placement() const { return placement_; }
  // The opacity the picture is seen at; 0 while it is hidden.
  int Opacity() const { return shown_ ? opacity_ : 0; }
  bool ShowingMessage() const { return message_; }

  // What changed since the last call: the art (everything is redrawn), or
  // only the fading picture's opacity or presence.
  bool TakeArtChanged() { return std::exchange(artChanged_, false); }
  bool TakeFadeChanged() { return std::exchange(fadeChanged_, false); }

 private:
  // OverlayView
  void Place(const OverlayPlacement& placement) override;
  void StartFadeInTimer(int intervalMs) override { fadeIn_.Start(now_, intervalMs); }
  void StopFadeInTimer() override { fadeIn_.Stop(); }
  void StartFadeOutTimer(int intervalMs) override { fadeOut_.Start(now_, intervalMs); }
  void StopFadeOutTimer() override { fadeOut_.Stop(); }
  void MakeTopmost() override {}
  void SetOpacity(int alpha) override;
  void Show() override;
  void Pause(int ms) override;
  void Unload() override;
  void EndProgram() override {}

  void Rescan();
  bool LoadPicture(const std::u16string& path);
  // Converts the next picture that loads and opens its fade; false (and the
  // message shown) when none does.
  bool ConvertNext();
  void RenderCurrent(const Surface& picture);
  void RenderMessage();
  void OnSlideTimer();
  void EndPause();

  SaverState& state_;
  FileSystem& files_;
  TextService& text_;
  PictureLoader& pictures_;
  LoadAheadLoader* ahead_;
  RandomSource& random_;
  ShowOptions options_;

  MemorySurface original_, resized_, charScan_, art_, display_;
  ArtRenderer renderer_;
  TextTarget artTarget_;
  std::unique_ptr<SlideCycle> cycle_;
  std::unique_ptr<FadeOverlay> overlay_;
  PictureSize natural_;
  bool havePicture_ = false;
  bool message_ = false;

  ShowClock::time_point now_{};
  ShowTimer slide_, fadeIn_, fadeOut_;
  OverlayPlacement placement_;
  int opacity_ = 0;
  bool shown_ = false;
  // The pause after a fade-out: what the overlay asked for during it takes
  // effect when it ends.
  bool paused_ = false;
  ShowClock::time_point pauseEnd_{};
  int pendingOpacity_ = 0;
  bool pendingUnload_ = false;

  bool artChanged_ = false;
  bool fadeChanged_ = false;
};

}  // namespace glyph::x11
