#include "saver/saver_screen.h"

#include <algorithm>

#include "base/raster.h"
#include "saver/fit_picture.h"
#include <limits>

namespace glyph {
namespace {

// The screen size is kept in 16 bits, as the sizes derived from it are.
int ScreenPixels(int value) {
  return std::clamp<int>(value, 0, std::numeric_limits<std::int16_t>::max());
}

}  // namespace

SaverScreen::SaverScreen(const SaverSettings& settings, Catalogue& catalogue, TextService& text,
                         PictureLoader& pictures, RandomSource& random, SaverSurfaces surfaces,
                         SaverView& view, const SaverLook& look, bool mouseMovesEnd,
                         PictureLoadAhead* loadAhead, SlideWait slideWait)
    : settings_(settings),
      text_(text),
      pictures_(pictures),
      loadAhead_(loadAhead),
      slideWait_(slideWait),
      surfaces_(surfaces),
      view_(view),
      look_(look),
      mouseMovesEnd_(mouseMovesEnd),
      renderer_(surfaces.charScan, surfaces.resized),
      artTarget_(surfaces.art),
      cycle_(catalogue, settings.changeMode, random,
             [this](const std::u16string& path) { return LoadPicture(path); }),
      exitWatch_(mouseMovesEnd) {
  artTarget_.background = look.artBackground;
  artTarget_.ink = look.artInk;
}

void SaverScreen::TakeScreenSize(int screenWidth, int screenHeight) {
  screenWidth_ = ScreenPixels(screenWidth);
  screenHeight_ = ScreenPixels(screenHeight);
  surfaces_.art.Resize(screenWidth_, screenHeight_);
}

bool SaverScreen::Load(int screenWidth, int screenHeight) {
  TakeScreenSize(screenWidth, screenHeight);
  SetArtFont(renderer_.CharScan(), text_, look_.artFace, look_.artPoints);
  renderer_.CalibrateGlyphs();
  renderer_.BuildToneTable();
  if (look_.reversedTones) renderer_.ReverseToneTable();
  return ConvertNextPicture();
}

SaverDelay SaverScreen::Start(SaverTime now) {
  if (state_ != State::kLoading) return NextDelay(now);
  view_.ShowTopmost();
  state_ = State::kShowing;
  OpenOverlay(now);
  slideDue_ = now + kSlideInterval;
  return NextDelay(now);
}

SaverDelay SaverScreen::Run(SaverTime now) {
  if (state_ == State::kLoading || state_ == State::kEnded) return kNeverDue;
  if (state_ == State::kOverlayDue) {
    OpenOverlay(now);
  } else if (fade_) {
    fade_->Run(now);  // may finish the overlay: FadeFinished
  }
  if (state_ == State::kEnded) return kNeverDue;
  // The slide check comes every second; a deferred slide is tried again
  // sooner, without moving the checks after it.
  const bool retry = retryDue_ && *retryDue_ <= now;
  const bool check = slideDue_ <= now;
  if (check) slideDue_ = NextPeriodicDeadline(slideDue_, kSlideInterval, now);
  if (check || retry) SlideCheck(now);
  return NextDelay(now);
}

SaverDelay SaverScreen::Resize(int screenWidth, int screenHeight, SaverTime now) {
  if (state_ == State::kEnded) return kNeverDue;
  TakeScreenSize(screenWidth, screenHeight);
  artColumns_ = renderer_.ArtColumnsFor(screenWidth_);
  if (holdsPicture_) PrintArt();
  view_.ArtChanged();
  // An overlay still fading takes the new size; one that has finished is
  // closed already, and one about to open fits itself when it does.
  if (fade_ && state_ == State::kShowing && !fade_->Finished()) {
    fade_->Refit(surfaces_.original, natural_, screenWidth_, screenHeight_);
  }
  // The picture prepared ahead was decoded for the old size: ask for it
  // again, so that the slide to it takes it rather than loading it itself.
  if (loadAhead_ && holdsPicture_) {
    const std::u16string next = cycle_.NextPath();
    if (!next.empty()) loadAhead_->LoadAhead(next, screenWidth_, screenHeight_);
  }
  return NextDelay(now);
}

void SaverScreen::SlideCheck(SaverTime now) {
  retryDue_.reset();
  if (state_ != State::kNextPictureDue) return;
  if (slideWait_ == SlideWait::kDeferUntilReady && loadAhead_ &&
      !loadAhead_->Ready(cycle_.NextPath(), screenWidth_, screenHeight_)) {
    retryDue_ = now + kReadyRetry;
    return;
  }
  // Nothing loads just now (a folder removed, a drive gone): the art stays
  // and the next check tries again.
  if (!ConvertNextPicture()) return;
  // The conversion took its time: the overlay opens at the next run, so
  // that its first step is timed from its opening.
  state_ = State::kOverlayDue;
}

void SaverScreen::OpenOverlay(SaverTime now) {
  state_ = State::kShowing;
  fade_.reset();  // before its window goes
  OverlayView* overlay = view_.OpenOverlay();
  if (!overlay) {
    // Without its overlay the picture would never be done.
    state_ = State::kNextPictureDue;
    return;
  }
  fade_.emplace(settings_, *overlay, *this, mouseMovesEnd_, fadePause_);
  fade_->Load(surfaces_.original, natural_, screenWidth_, screenHeight_, overlay->Display(), now);
}

void SaverScreen::FadeFinished() {
  if (state_ == State::kShowing) state_ = State::kNextPictureDue;
}

SaverDelay SaverScreen::NextDelay(SaverTime now) const {
  if (state_ == State::kLoading || state_ == State::kEnded) return kNeverDue;
  if (state_ == State::kOverlayDue) return SaverDelay::zero();
  std::optional<SaverTime> fadeDue;
  if (fade_ && state_ == State::kShowing) fadeDue = fade_->NextDeadline();
  SaverTime slideDue = slideDue_;
  if (retryDue_ && *retryDue_ < slideDue) slideDue = *retryDue_;
  return DelayUntil(slideDue, fadeDue, now);
}

bool SaverScreen::LoadPicture(const std::u16string& path) {
  // A picture larger than the screen may be decoded smaller: the art and
  // the overlay never need more than the screen's pixels, and the sizes
  // they compute come from the natural size.
  PictureSize natural;
  if (!pictures_.Load(path, surfaces_.original, &natural, screenWidth_, screenHeight_)) {
    return false;
  }
  if (natural.width <= 0 || natural.height <= 0 || surfaces_.original.Width() <= 0 ||
      surfaces_.original.Height() <= 0) {
    return false;
  }
  natural_ = natural;
  return true;
}

bool SaverScreen::ConvertNextPicture() {
  if (!cycle_.LoadNextPicture()) return false;
  holdsPicture_ = true;
  PrintArt();
  view_.ArtChanged();
  if (loadAhead_) {
    const std::u16string next = cycle_.NextPath();
    if (!next.empty()) loadAhead_->LoadAhead(next, screenWidth_, screenHeight_);
  }
  return true;
}

void SaverScreen::PrintArt() {
  if (!look_.artOverPicture) {
    artColumns_ = renderer_.ArtColumnsFor(screenWidth_);
    renderer_.RenderArt(surfaces_.original, natural_, artColumns_, artTarget_);
    return;
  }
  // The art of the rectangle's width, cut to its height, at its place.
  const OverlayPlacement place = PlaceOverlay(natural_, screenWidth_, screenHeight_);
  artColumns_ = renderer_.ArtColumnsFor(place.width);
  placedArt_.Resize(std::max(place.width, 0), std::max(place.height, 0));
  TextTarget placed(placedArt_);
  placed.background = look_.artBackground;
  placed.ink = look_.artInk;
  renderer_.RenderArt(surfaces_.original, natural_, artColumns_, placed);
  surfaces_.art.Clear(look_.artBackground);
  BlockCopy(placedArt_, 0, 0, placedArt_.Width(), placedArt_.Height(), surfaces_.art, place.left,
            place.top);
}

void SaverScreen::OnKey() { End(); }
void SaverScreen::OnMouseButton() { End(); }
void SaverScreen::OnMouseMove(float x, float y) {
  if (state_ != State::kEnded && exitWatch_.MouseMoveEnds(x, y)) End();
}

// The overlay ends the program through its own view; the saver then
// stops as well.
void SaverScreen::OnOverlayKey() {
  if (fade_) fade_->OnKey();
  FollowOverlayEnd();
}
void SaverScreen::OnOverlayMouseButton() {
  if (fade_) fade_->OnMouseButton();
  FollowOverlayEnd();
}
void SaverScreen::OnOverlayMouseMove(float x, float y) {
  if (fade_) fade_->OnMouseMove(x, y);
  FollowOverlayEnd();
}

void SaverScreen::FollowOverlayEnd() {
  if (fade_ && fade_->CurrentPhase() == FadeOverlay::Phase::kEnded) state_ = State::kEnded;
}

void SaverScreen::End() {
  if (state_ == State::kEnded) return;
  state_ = State::kEnded;
  view_.EndProgram();
}

}  // namespace glyph
