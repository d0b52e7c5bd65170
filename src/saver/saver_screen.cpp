/*
 * Prepares the art font and tone table once, then turns each picture the slide cycle loads into
 * art on the window's surface. The cycle calls back into LoadPicture, which fills the original
 * surface and the natural size that the conversion then reads. Load must succeed before Show;
 * after that the overlay and the slide timer take turns through nextPictureDue in the shared
 * state.
 */
#include "saver/saver_screen.h"

#include <algorithm>
#include <limits>

namespace glyph {
namespace {

std::int16_t ToInt16(int value) {
  // Clamped, not wrapped: a width of 40000 becomes 32767 instead of a negative number.
  return static_cast<std::int16_t>(std::clamp<int>(value, 0, std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

// The cycle keeps a callback that captures this, so a copied screen's cycle would still load into
// the first one.
SaverScreen::SaverScreen(SaverState& state, TextService& text, PictureLoader& pictures,
                         RandomSource& random, SaverSurfaces surfaces, SaverView& view,
                         bool mouseMovesEnd, Colour artBackground, Colour artInk,
                         PictureLoadAhead* loadAhead)
    : state_(state),
      text_(text),
      pictures_(pictures),
      loadAhead_(loadAhead),
      surfaces_(surfaces),
      view_(view),
      renderer_(surfaces.charScan, surfaces.resized),
      artTarget_(surfaces.art),
      cycle_(state, random, [this](const std::u16string& path) { return LoadPicture(path); }),
      exitWatch_(mouseMovesEnd) {
  artTarget_.background = artBackground;
  artTarget_.ink = artInk;
}

bool SaverScreen::Load(int screenWidth, int screenHeight) {
  state_.screenPixelsX = ToInt16(screenWidth);
  state_.screenPixelsY = ToInt16(screenHeight);
  surfaces_.art.Resize(state_.screenPixelsX, state_.screenPixelsY);
  // The order matters: calibration needs the font, the tone table needs the calibrated tones, and
  // the first conversion needs the table.
  SetArtFont(renderer_.CharScan(), text_, u"Lucida Console", 4);
  renderer_.CalibrateGlyphs();
  renderer_.BuildToneTable();
  state_.nextPictureDue = false;
  return ConvertNextPicture();
}

void SaverScreen::Show() {
  view_.ShowTopmost();
  view_.LoadOverlay();
  view_.StartSlideTimer();
}

void SaverScreen::OnSlideTimer() {
  if (ended_ || !state_.nextPictureDue) return;
  state_.nextPictureDue = false;
  if (!ConvertNextPicture()) {
    // Nothing loads just now (a folder removed, a drive gone): keep the art
    // and try again at the next tick.
    state_.nextPictureDue = true;
    return;
  }
  view_.LoadOverlay();
}

bool SaverScreen::LoadPicture(const std::u16string& path) {
  // A picture larger than the screen may be decoded smaller: the art and
  // the overlay never need more than the screen's pixels, and the sizes
  // they compute come from the natural size.
  PictureSize natural;
  if (!pictures_.Load(path, surfaces_.original, &natural, state_.screenPixelsX,
                      state_.screenPixelsY)) {
    return false;
  }
  if (natural.width <= 0 || natural.height <= 0 || surfaces_.original.Width() <= 0 ||
      surfaces_.original.Height() <= 0) {
    return false;
  }
  // Stored only after the checks have passed, so a failed load leaves the former size in place.
  natural_ = natural;
  return true;
}

bool SaverScreen::ConvertNextPicture() {
  if (!cycle_.LoadNextPicture()) return false;
  artColumns_ = renderer_.ArtColumnsFor(state_.screenPixelsX);
  renderer_.RenderArt(surfaces_.original, natural_, artColumns_, artTarget_);
  view_.ArtChanged();
  // Asked after the load, when the cycle has already moved on, and with the same bounds that
  // LoadPicture passes.
  if (loadAhead_) {
    const std::u16string next = cycle_.NextPath();
    if (!next.empty()) loadAhead_->LoadAhead(next, state_.screenPixelsX, state_.screenPixelsY);
  }
  return true;
}

void SaverScreen::OnKey() { End(); }
void SaverScreen::OnMouseButton() { End(); }
void SaverScreen::OnMouseMove(float x, float y) {
  if (!ended_ && exitWatch_.MouseMoveEnds(x, y)) End();
}

void SaverScreen::End() {
  // Keeps EndProgram to a single call when several exit inputs arrive.
  if (ended_) return;
  ended_ = true;
  view_.EndProgram();
}

}  // namespace glyph
