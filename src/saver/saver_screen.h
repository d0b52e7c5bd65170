#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "art/art_renderer.h"
#include "art/text_target.h"
#include "base/random.h"
#include "base/memory_surface.h"
#include "base/surface.h"
#include "catalog/catalogue.h"
#include "platform/pictures.h"
#include "platform/text.h"
#include "saver/exit_watch.h"
#include "saver/fade_overlay.h"
#include "saver/picture_load_ahead.h"
#include "saver/saver_clock.h"
#include "saver/saver_settings.h"
#include "saver/slide_cycle.h"

namespace glyph {

// What the saver's logic asks of its window.
class SaverView {
 public:
  virtual ~SaverView() = default;
  // Shows the window full screen, topmost, with the keyboard focus.
  virtual void ShowTopmost() = 0;
  // The art surface has new contents: draw them on the screen.
  virtual void ArtChanged() = 0;
  // Opens a fresh, hidden overlay window for the picture now held (closing
  // any old one first) and returns its view, which must stay valid until
  // the next OpenOverlay or the end. Null when no overlay can be made: the
  // saver then goes on to the next picture at the next slide.
  virtual OverlayView* OpenOverlay() = 0;
  // Ends the program at once: every window goes and no handler runs.
  virtual void EndProgram() = 0;
};

// The surfaces the saver works on. They belong to the window, which makes
// them of the platform's kind so that they can be drawn with its services.
struct SaverSurfaces {
  Surface& original;  // the current picture (decoded smaller when huge)
  Surface& resized;   // the picture shrunk to one pixel per art cell
  Surface& charScan;  // the measuring cell of the art font
  Surface& art;       // the window's own image: the screen's size
};

// How a program draws its art: the font (which each program chooses for
// its system) and the window's colours.
struct SaverLook {
  std::u16string artFace;
  int artPoints = 0;
  Colour artBackground = kWhite;
  Colour artInk = kBlack;
  // Light ink on a dark background: the tone table reversed, so that the
  // art still reads as the picture (ArtRenderer::ReverseToneTable).
  bool reversedTones = false;
  // Where the art lies: from the screen's top-left corner at the screen's
  // width (the saver's own layout), or over exactly the rectangle the
  // picture fades in at (PlaceOverlay), the rest of the screen background.
  bool artOverPicture = false;
};

// The saver: converts one picture after another into character art, fades
// each real picture in and out over it and ends the program on exit input.
//
// It is one state machine with one entry point. Run(now) does whatever is
// due at `now` and returns how long until it next has something to do; the
// program calls it again after that delay (sooner does no harm). Its
// deadlines are the slide check every second, the fade steps and the
// pause of the current overlay (see FadeOverlay), and the opening of the
// overlay right after a conversion. Exit input may come at any time.
//
//   Load(w, h)     screen size, art font, tone table, first art; not shown
//   Start(now)     shows the window, opens the first overlay, starts the
//                  slide checks
//   Run(now)       fade steps and pause of the overlay; when it has
//                  finished, the next slide check converts the next
//                  picture, and the run after that opens its overlay
//   Resize(w, h)   a new screen size: the art and the open fade are laid
//                  out again; the fade's timing and the order go on
class SaverScreen final : public FadeListener {
 public:
  static constexpr SaverDelay kSlideInterval{1000};
  // How soon a slide deferred for a picture still being decoded ahead is
  // tried again.
  static constexpr SaverDelay kReadyRetry{5};

  // What a slide does when the next picture is still being decoded ahead:
  // wait for it inside the slide (as a window system's timer handler may),
  // or leave the next picture due and try again kReadyRetry later, so that
  // a program whose one loop also draws and reads input never stalls.
  enum class SlideWait { kWaitForPicture, kDeferUntilReady };

  enum class State {
    kLoading,         // before Start
    kShowing,         // the overlay fades (or, with FadeSpeed 0, never will)
    kNextPictureDue,  // the overlay is done: the next slide check converts
    kOverlayDue,      // converted: the overlay opens at the next run
    kEnded,           // exit input: nothing runs any more
  };

  // loadAhead, when given, hears after every conversion which picture comes
  // next. mouseMovesEnd is false when the saver was started without
  // arguments.
  SaverScreen(const SaverSettings& settings, Catalogue& catalogue, TextService& text,
              PictureLoader& pictures, RandomSource& random, SaverSurfaces surfaces,
              SaverView& view, const SaverLook& look, bool mouseMovesEnd,
              PictureLoadAhead* loadAhead = nullptr,
              SlideWait slideWait = SlideWait::kWaitForPicture);

  // The window's load up to its showing: screen size, art font and tone
  // table, first picture converted onto the art surface. False when no
  // picture of the catalogue can be loaded; nothing is shown then.
  bool Load(int screenWidth, int screenHeight);
  // The rest of the load, at `now`: shows the window topmost, opens the
  // overlay and starts the slide checks. Returns the delay until Run.
  SaverDelay Start(SaverTime now);
  // Does what is due at `now`; returns the delay until something next is
  // (zero: at once; kNeverDue: nothing until exit input).
  SaverDelay Run(SaverTime now);
  // The window has a new size, at `now`: the art surface takes it and the
  // current picture's art is printed again with the columns for it (from
  // the picture held, not read again), and an open overlay is fitted and
  // placed anew while its fade goes on where it was. The showing order, the
  // slide checks and the fade's deadlines are kept. Returns the delay until
  // Run.
  SaverDelay Resize(int screenWidth, int screenHeight, SaverTime now);

  // The pause after each fade-out of the overlays opened from now on
  // (FadeOverlay::kPause unless set).
  void SetFadePause(SaverDelay pause) { fadePause_ = pause; }

  // Exit input over the saver window.
  void OnKey();
  void OnMouseButton();
  void OnMouseMove(float x, float y);
  // Exit input over the overlay window, with the overlay's own watch.
  void OnOverlayKey();
  void OnOverlayMouseButton();
  void OnOverlayMouseMove(float x, float y);

  // FadeListener: the overlay has finished, the next picture is due.
  void FadeFinished() override;

  State CurrentState() const { return state_; }
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  const Surface& Picture() const { return surfaces_.original; }
  // The picture's natural size (the surface may hold it smaller).
  PictureSize NaturalSize() const { return natural_; }
  std::int32_t ArtColumns() const { return artColumns_; }
  const SlideCycle& Cycle() const { return cycle_; }
  const ArtRenderer& Art() const { return renderer_; }
  // The overlay of the current picture; null before the first and after a
  // failed open.
  const FadeOverlay* Overlay() const { return fade_ ? &*fade_ : nullptr; }
  bool Ended() const { return state_ == State::kEnded; }
  // The last slide check found the next picture still being decoded ahead
  // and left it due (SlideWait::kDeferUntilReady).
  bool WaitingForPicture() const { return retryDue_.has_value(); }

 private:
  bool LoadPicture(const std::u16string& path);
  // Prints the art of the picture held onto the art surface, laid out as
  // the look says.
  void PrintArt();
  // LoadNextPicture and RenderArt: true when a new picture was converted.
  bool ConvertNextPicture();
  void SlideCheck(SaverTime now);
  // Sets the screen size and sizes the art surface for it.
  void TakeScreenSize(int screenWidth, int screenHeight);
  void OpenOverlay(SaverTime now);
  SaverDelay NextDelay(SaverTime now) const;
  void FollowOverlayEnd();
  void End();

  const SaverSettings& settings_;
  TextService& text_;
  PictureLoader& pictures_;
  PictureLoadAhead* loadAhead_;
  SlideWait slideWait_;
  SaverSurfaces surfaces_;
  SaverView& view_;
  SaverLook look_;
  bool mouseMovesEnd_;
  ArtRenderer renderer_;
  TextTarget artTarget_;
  SlideCycle cycle_;
  ExitWatch exitWatch_;
  SaverDelay fadePause_ = FadeOverlay::kPause;
  MemorySurface placedArt_;  // the art over the picture's rectangle, before it goes on the screen
  std::optional<FadeOverlay> fade_;
  State state_ = State::kLoading;
  SaverTime slideDue_{};
  std::optional<SaverTime> retryDue_;  // a deferred slide's next try
  bool holdsPicture_ = false;          // a picture has been converted
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  PictureSize natural_;
  std::int32_t artColumns_ = 0;
};

}  // namespace glyph
