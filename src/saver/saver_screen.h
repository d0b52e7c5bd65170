#pragma once
#include <cstdint>

#include "scr/startup/saver_state.h"
#include "platform/pictures.h"
#include "base/random.h"
#include "base/surface.h"
#include "platform/text.h"
#include "art/art_renderer.h"
#include "art/text_target.h"
#include "saver/exit_watch.h"
#include "saver/picture_load_ahead.h"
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
  // Opens a fresh fade overlay for the picture now held (closing any old
  // one first).
  virtual void LoadOverlay() = 0;
  // Starts the one-second slide timer.
  virtual void StartSlideTimer() = 0;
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

// The full-screen saver window's logic: converts one picture after another
// into character art, opens the overlay after each conversion and ends the
// program on exit input.
class SaverScreen {
 public:
  static constexpr int kSlideIntervalMs = 1000;

  // artBackground and artInk are the window's colours (the system's window
  // and window-text colours). loadAhead, when given, hears after every
  // conversion which picture comes next.
  SaverScreen(SaverState& state, TextService& text, PictureLoader& pictures,
              RandomSource& random, SaverSurfaces surfaces, SaverView& view,
              bool mouseMovesEnd, Colour artBackground, Colour artInk,
              PictureLoadAhead* loadAhead = nullptr);

  // The window's load up to its showing: screen size, art font and tone
  // table, first picture converted onto the art surface. False when no
  // picture of the catalogue can be loaded; nothing is shown then.
  bool Load(int screenWidth, int screenHeight);
  // The rest of the load: shows the window topmost, opens the overlay and
  // starts the slide timer.
  void Show();

  // The slide timer: when the overlay has finished, converts the next
  // picture and opens the overlay again. When no picture loads any more the
  // art before stays on the screen and the next tick tries again.
  void OnSlideTimer();

  // Exit input over the window.
  void OnKey();
  void OnMouseButton();
  void OnMouseMove(float x, float y);

  const Surface& Picture() const { return surfaces_.original; }
  // The picture's natural size (the surface may hold it smaller).
  PictureSize NaturalSize() const { return natural_; }
  std::int32_t ArtColumns() const { return artColumns_; }
  const SlideCycle& Cycle() const { return cycle_; }
  const ArtRenderer& Art() const { return renderer_; }
  bool Ended() const { return ended_; }

 private:
  bool LoadPicture(const std::u16string& path);
  // LoadNextPicture and RenderArt: true when a new picture was converted.
  bool ConvertNextPicture();
  void End();

  SaverState& state_;
  TextService& text_;
  PictureLoader& pictures_;
  PictureLoadAhead* loadAhead_;
  SaverSurfaces surfaces_;
  SaverView& view_;
  ArtRenderer renderer_;
  TextTarget artTarget_;
  SlideCycle cycle_;
  ExitWatch exitWatch_;
  PictureSize natural_;
  std::int32_t artColumns_ = 0;
  bool ended_ = false;
};

}  // namespace glyph
