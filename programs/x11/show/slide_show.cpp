#include "x11/show/slide_show.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "base/utf.h"

namespace glyph::x11 {
namespace {

std::int16_t ToInt16(int value) {
  return static_cast<std::int16_t>(std::clamp<int>(value, 0, std::numeric_limits<std::int16_t>::max()));
}

// The longest a folder name in the message may be before its middle goes.
constexpr std::size_t kMessageFolderLength = 60;

std::u16string Shortened(const std::u16string& text) {
  if (text.size() <= kMessageFolderLength) return text;
  const std::size_t half = kMessageFolderLength / 2 - 1;
  return text.substr(0, half) + u"..." + text.substr(text.size() - half);
}

}  // namespace

SlideShow::SlideShow(SaverState& state, FileSystem& files, TextService& text,
                     PictureLoader& pictures, LoadAheadLoader* ahead, RandomSource& random,
                     ShowOptions options)
    : state_(state),
      files_(files),
      text_(text),
      pictures_(pictures),
      ahead_(ahead),
      random_(random),
      options_(std::move(options)),
      renderer_(charScan_, resized_),
      artTarget_(art_) {
  // The art is dark ink on white, as the Windows saver prints it in the
  // system's window colours.
  artTarget_.background = kWhite;
  artTarget_.ink = kBlack;
}

SlideShow::~SlideShow() = default;

void SlideShow::Start(ShowClock::time_point now, int width, int height) {
  now_ = now;
  state_.screenPixelsX = ToInt16(width);
  state_.screenPixelsY = ToInt16(height);
  art_.Resize(state_.screenPixelsX, state_.screenPixelsY);
  SetArtFont(renderer_.CharScan(), text_, options_.artFont, 4);
  renderer_.CalibrateGlyphs();
  renderer_.BuildToneTable();
  state_.nextPictureDue = false;
  Rescan();
  // Nothing to show yet: the message stands, and the slide timer looks
  // again at every tick.
  if (!ConvertNext()) state_.nextPictureDue = true;
  slide_.Start(now_, kSlideIntervalMs);
}

void SlideShow::Resize(int width, int height) {
  state_.screenPixelsX = ToInt16(width);
  state_.screenPixelsY = ToInt16(height);
  art_.Resize(state_.screenPixelsX, state_.screenPixelsY);
  if (message_ || !havePicture_) {
    RenderMessage();
  } else {
    // The picture is kept only as fitted to the old size: it is laid out
    // again from that copy.
    MemorySurface picture = std::move(display_);
    display_ = MemorySurface();
    RenderCurrent(picture);
    placement_ = FitPicture(picture, natural_, state_.screenPixelsX, state_.screenPixelsY, display_);
  }
  artChanged_ = true;
}

ShowClock::duration SlideShow::RunDue(ShowClock::time_point now) {
  now_ = now;
  if (paused_) {
    if (now < pauseEnd_) return pauseEnd_ - now;
    EndPause();
  }
  if (overlay_ && overlay_->Finished()) overlay_.reset();
  // At most one tick of each timer per call, in the order Windows delivers
  // them; a tick that pauses holds back the others.
  if (fadeIn_.Due(now)) {
    fadeIn_.Ticked(now);
    if (overlay_) overlay_->OnFadeInTick();
  }
  if (!paused_ && fadeOut_.Due(now)) {
    fadeOut_.Ticked(now);
    if (overlay_) overlay_->OnFadeOutTick();
  }
  if (!paused_ && slide_.Due(now)) {
    slide_.Ticked(now);
    OnSlideTimer();
  }
  if (paused_) return pauseEnd_ - now;
  ShowClock::time_point next = now + std::chrono::milliseconds(kSlideIntervalMs);
  for (const ShowTimer* timer : {&fadeIn_, &fadeOut_, &slide_}) {
    if (const auto when = timer->Next()) next = std::min(next, *when);
  }
  return std::max<ShowClock::duration>(next - now, ShowClock::duration::zero());
}

void SlideShow::OnSlideTimer() {
  if (!state_.nextPictureDue) return;
  // The next picture is still being decoded ahead: look again shortly
  // rather than wait for the decoder here.
  if (ahead_ && ahead_->Busy()) {
    slide_.TickAt(now_ + std::chrono::milliseconds(ShowTimer::kShortestMs));
    return;
  }
  state_.nextPictureDue = false;
  if (!ConvertNext()) state_.nextPictureDue = true;
}

void SlideShow::Rescan() {
  state_.pictureCount = 0;
  state_.picturePaths.clear();
  if (!options_.folder.empty() && FolderExists(files_, options_.folder)) {
    ScanFolder(state_, files_, options_.folder);
  }
  state_.showOrder.assign(static_cast<std::size_t>(state_.pictureCount), 0);
  BuildShowOrder(state_, random_);
  cycle_ = std::make_unique<SlideCycle>(
      state_, random_, [this](const std::u16string& path) { return LoadPicture(path); });
}

bool SlideShow::LoadPicture(const std::u16string& path) {
  PictureSize natural;
  if (!pictures_.Load(path, original_, &natural, state_.screenPixelsX, state_.screenPixelsY) ||
      natural.width <= 0 || natural.height <= 0 || original_.Width() <= 0) {
    return false;  // the loader names it when asked to
  }
  natural_ = natural;
  return true;
}

bool SlideShow::ConvertNext() {
  bool loaded = cycle_->LoadNextPicture();
  if (!loaded) {
    // The pictures listed may have gone, or new ones come: list again.
    Rescan();
    loaded = cycle_->LoadNextPicture();
  }
  if (!loaded) {
    havePicture_ = false;
    if (!message_) {
      RenderMessage();
      artChanged_ = true;
    }
    return false;
  }
  havePicture_ = true;
  message_ = false;
  RenderCurrent(original_);
  artChanged_ = true;
  if (ahead_) {
    const std::u16string next = cycle_->NextPath();
    if (!next.empty()) ahead_->LoadAhead(next, state_.screenPixelsX, state_.screenPixelsY);
  }
  overlay_ = std::make_unique<FadeOverlay>(state_, static_cast<OverlayView&>(*this),
                                           /*mouseMovesEnd=*/false);
  shown_ = false;
  opacity_ = 0;
  fadeChanged_ = true;
  overlay_->Load(original_, natural_, display_);
  // From here the fitted copy serves: the picture as decoded goes, so that
  // only one copy of it is held while the next one is decoded.
  original_.Resize(0, 0);
  return true;
}

void SlideShow::RenderCurrent(const Surface& picture) {
  const int columns = renderer_.ArtColumnsFor(state_.screenPixelsX);
  renderer_.RenderArt(picture, natural_, columns, artTarget_);
}

void SlideShow::RenderMessage() {
  message_ = true;
  const int width = state_.screenPixelsX, height = state_.screenPixelsY;
  MemorySurface page(width, height);
  page.Clear(kWhite);
  // A headline in letters many art rows high, so that the art of the page
  // reads as text, then the folder and what to do in smaller ones.
  struct Line {
    std::u16string text;
    double share;  // the most of the window's height a letter may take
  };
  const std::u16string folder = options_.folder.empty() ? u"(no folder)" : Shortened(options_.folder);
  const Line lines[] = {{u"No pictures", 0.2}, {u"in " + folder, 0.1},
                        {u"Choose a folder of BMP, GIF, JPEG", 0.1}, {u"or WMF pictures.", 0.1}};
  std::vector<std::unique_ptr<Font>> fonts;
  int total = 0;
  for (const Line& line : lines) {
    // Points for a line pitch of share x height at 96 dots per inch, made
    // smaller until the line fits nine tenths of the width.
    double points = std::max(6.0, line.share * height * 72.0 / 96.0 / 1.2);
    std::unique_ptr<Font> font = text_.CreateFont(u"DejaVu Sans", points, false, TextQuality::Crisp);
    const int lineWidth = font->Measure(line.text).width;
    if (lineWidth > width * 9 / 10 && lineWidth > 0) {
      points = std::max(6.0, points * width * 0.9 / lineWidth);
      font = text_.CreateFont(u"DejaVu Sans", points, false, TextQuality::Crisp);
    }
    total += font->Measure(line.text).height;
    fonts.push_back(std::move(font));
  }
  int y = (height - total) / 2;
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    const TextSize size = fonts[i]->Measure(lines[i].text);
    fonts[i]->Print(page, std::max(0, (width - size.width) / 2), y, lines[i].text, kBlack, kWhite);
    y += size.height;
  }
  const int columns = renderer_.ArtColumnsFor(width);
  renderer_.RenderArt(page, columns, artTarget_);
}

void SlideShow::Place(const OverlayPlacement& placement) { placement_ = placement; }

void SlideShow::SetOpacity(int alpha) {
  if (paused_) {
    pendingOpacity_ = alpha;
    return;
  }
  if (alpha != opacity_) fadeChanged_ = fadeChanged_ || shown_;
  opacity_ = alpha;
}

void SlideShow::Show() {
  if (!shown_) fadeChanged_ = true;
  shown_ = true;
}

void SlideShow::Pause(int ms) {
  paused_ = true;
  pauseEnd_ = now_ + std::chrono::milliseconds(ms);
  pendingOpacity_ = opacity_;
  pendingUnload_ = false;
}

void SlideShow::Unload() {
  if (paused_) {
    pendingUnload_ = true;
    return;
  }
  if (shown_) fadeChanged_ = true;
  shown_ = false;
}

void SlideShow::EndPause() {
  paused_ = false;
  SetOpacity(pendingOpacity_);
  if (pendingUnload_) Unload();
  pendingUnload_ = false;
}

}  // namespace glyph::x11
