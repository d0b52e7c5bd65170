#include "x11/show/slide_show.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

#include "art/art_renderer.h"
#include "art/text_target.h"
#include "base/utf.h"
#include "x11/show/picture_pace.h"

namespace glyph::x11 {
namespace {

// The longest a folder name in the message may be before its middle goes.
constexpr std::size_t kMessageFolderLength = 60;
// How often the folder is walked again while the message stands.
constexpr SaverDelay kLookAgain{1000};
// How often a walk in progress is looked at while nothing shows yet.
constexpr SaverDelay kScanPoll{20};
// How many pictures not yet tried one turn of the loop may try: a tree of
// files that all fail to load must not keep the loop from its events.
constexpr std::size_t kTriedAtOnce = 1024;

std::u16string Shortened(const std::u16string& text) {
  if (text.size() <= kMessageFolderLength) return text;
  const std::size_t half = kMessageFolderLength / 2 - 1;
  return text.substr(0, half) + u"..." + text.substr(text.size() - half);
}

// A timer never ticks faster than every 10 ms on Windows, so a FadeSpeed of
// 1 to 9 steps every 10 ms there (the default of 1 does not spin a core).
SaverSettings WithWindowsTimerFloor(SaverSettings settings) {
  if (settings.fadeSpeed > 0 && settings.fadeSpeed < 10) settings.fadeSpeed = 10;
  return settings;
}

}  // namespace

// What the fading overlay asks of its window: its opacity, for our blend.
class SlideShow::FadeView final : public OverlayView {
 public:
  explicit FadeView(SlideShow& show) : show_(show) {}
  Surface& Display() override { return show_.display_; }
  void Place(const OverlayPlacement& placement) override { show_.placement_ = placement; }
  void MakeTopmost() override {}
  void SetOpacity(int alpha) override {
    if (alpha != show_.opacity_ && show_.shown_) show_.fadeChanged_ = true;
    show_.opacity_ = alpha;
  }
  void Show() override {
    if (!show_.shown_) show_.fadeChanged_ = true;
    show_.shown_ = true;
  }
  void PauseBegan(SaverDelay) override {}  // the overlay keeps the deadline
  void Unload() override {
    if (show_.shown_) show_.fadeChanged_ = true;
    show_.shown_ = false;
  }
  void EndProgram() override {}

 private:
  SlideShow& show_;
};

// What the saver asks of its window: the art is ours to draw.
class SlideShow::ArtView final : public SaverView {
 public:
  explicit ArtView(SlideShow& show) : show_(show) {}
  void ShowTopmost() override {}
  void ArtChanged() override { show_.artChanged_ = true; }
  OverlayView* OpenOverlay() override {
    show_.shown_ = false;
    show_.opacity_ = 0;
    show_.fadeChanged_ = true;
    return show_.fadeView_.get();
  }
  void EndProgram() override {}  // a hack is ended by its saver, not by input

 private:
  SlideShow& show_;
};

SlideShow::SlideShow(const SaverSettings& settings, BackgroundScan& scan, TextService& text,
                     PictureLoader& pictures, PictureLoadAhead* ahead, RandomSource& random,
                     ShowOptions options)
    : settings_(WithWindowsTimerFloor(settings)),
      scan_(scan),
      text_(text),
      pictures_(pictures),
      ahead_(ahead),
      random_(random),
      options_(std::move(options)),
      artView_(std::make_unique<ArtView>(*this)),
      fadeView_(std::make_unique<FadeView>(*this)) {}

SlideShow::~SlideShow() = default;

void SlideShow::Start(SaverTime now, int width, int height) {
  width_ = width;
  height_ = height;
  scan_.Begin();
  // Nothing is drawn until the walk has found a picture that shows, or has
  // ended without one: it is then the message's turn.
  art_.Resize(width, height);
  art_.Clear(Paper());
  artChanged_ = true;
  WaitForPictures(now);
}

void SlideShow::Resize(SaverTime now, int width, int height) {
  width_ = width;
  height_ = height;
  if (!screen_) {
    if (message_) ShowMessage();
    return;
  }
  screen_->Resize(width, height, now);
}

SaverDelay SlideShow::RunDue(SaverTime now) {
  if (!screen_) {
    const SaverDelay wait = WaitForPictures(now);
    if (!screen_) return wait;
  }
  const bool converting = screen_->CurrentState() == SaverScreen::State::kOverlayDue;
  const SaverDelay delay = screen_->Run(now);
  if (!converting && screen_->CurrentState() == SaverScreen::State::kOverlayDue) newPicture_ = true;
  if (AtPassEnd() && !screen_) return SaverDelay::zero();
  // The saver waits for a next picture that no longer loads (the pictures
  // are gone or spoilt): list the folder again and start over.
  // A next picture still being decoded ahead is not stuck: it comes.
  if (screen_->CurrentState() != SaverScreen::State::kNextPictureDue ||
      screen_->WaitingForPicture()) {
    stuckSince_.reset();
  } else if (!stuckSince_) {
    stuckSince_ = now;
  } else if (now - *stuckSince_ > kStuckLimit) {
    // The art stays until the walk says what there is now.
    stuckSince_.reset();
    screen_.reset();
    catalogueWhole_ = false;
    scan_.Begin();
    return kScanPoll;
  }
  return std::min(delay, kStuckLimit);
}

SaverDelay SlideShow::WaitForPictures(SaverTime now) {
  const BackgroundScan::State state = scan_.Peek();
  if ((state.version != takenVersion_ || tried_ < knownTotal_) && TakeNewPictures() && Begin(now)) {
    return SaverDelay::zero();
  }
  if (tried_ < knownTotal_) return SaverDelay::zero();  // more to try, after a look at the events
  if (state.running) return kScanPoll;
  // The walk has ended and nothing shows: the message, and the folder
  // walked again every second.
  if (!message_ || problem_ != state.problem) {
    problem_ = state.problem;
    if (problem_ != FolderProblem::kNone && options_.verbose) {
      std::fprintf(stderr, "glyphorama: cannot read the folder %s: %s\n",
                   Utf16ToUtf8(options_.folder).c_str(), FolderProblemText(problem_));
    }
    ShowMessage();
  }
  if (now >= nextLook_) {
    scan_.Begin();
    nextLook_ = now + kLookAgain;
    return kScanPoll;
  }
  return std::chrono::ceil<SaverDelay>(nextLook_ - now);
}

bool SlideShow::TakeNewPictures() {
  BackgroundScan::Known known = scan_.Take(tried_, kTriedAtOnce);
  // A finished walk's list replaces the one before: it is tried from its
  // start. The first walk's only grows: the pictures tried before (none of
  // which loaded) are not tried again.
  if (known.version != takenVersion_ && (known.whole || takenWhole_)) {
    tried_ = 0;
    known = scan_.Take(0, kTriedAtOnce);
  }
  takenVersion_ = known.version;
  takenWhole_ = known.whole;
  tried_ += known.paths.size();
  knownTotal_ = known.total;
  FillCatalogue(known.paths);
  catalogueWhole_ = false;  // the next pass end takes all that is known
  return !catalogue_.Empty();
}

bool SlideShow::AtPassEnd() {
  if (screen_->Cycle().ShowIndex() != 0) return false;
  // Each pass (a slide, with one picture) ends with a walk: a cheap one,
  // as the folders that did not change are not listed again.
  if (std::exchange(newPicture_, false)) scan_.Begin();
  if (catalogueWhole_ && scan_.Peek().version == takenVersion_) return false;
  const BackgroundScan::Known known = scan_.Take();
  takenVersion_ = known.version;
  takenWhole_ = known.whole;
  tried_ = knownTotal_ = known.total;
  FillCatalogue(known.paths);
  catalogueWhole_ = true;
  if (catalogue_.Empty()) {
    // Every picture is gone: the message, until the folder has some again.
    screen_.reset();
    return true;
  }
  // The next pass starts on a fresh order over what is known; the
  // picture asked for ahead is that order's first.
  const std::u16string next = screen_->Cycle().NextPath();
  if (ahead_ && !next.empty()) {
    ahead_->LoadAhead(next, screen_->ScreenWidth(), screen_->ScreenHeight());
  }
  return true;
}

void SlideShow::FillCatalogue(std::span<const std::u16string> paths) {
  catalogue_.Clear();
  if (paths.size() <= static_cast<std::size_t>(kMaxPictures)) {
    for (const std::u16string& path : paths) catalogue_.Append(path);
  } else if (settings_.changeMode != 0) {
    // More than a pass can hold: a fresh random choice each pass.
    std::vector<std::size_t> index(paths.size());
    for (std::size_t i = 0; i < index.size(); ++i) index[i] = i;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxPictures); ++i) {
      const auto pick =
          i + static_cast<std::size_t>(random_.Draw() * static_cast<double>(index.size() - i));
      std::swap(index[i], index[std::min(pick, index.size() - 1)]);
      catalogue_.Append(paths[index[i]]);
    }
  } else {
    // In order: each pass goes on where the one before stopped.
    if (windowStart_ >= paths.size()) windowStart_ = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMaxPictures); ++i) {
      catalogue_.Append(paths[(windowStart_ + i) % paths.size()]);
    }
    windowStart_ = (windowStart_ + kMaxPictures) % paths.size();
  }
  if (settings_.changeMode == 0 && catalogue_.Count() > 1) catalogue_.Sort();
  catalogue_.BuildShowOrder(settings_.changeMode, random_);
}

bool SlideShow::Begin(SaverTime now) {
  screen_.reset();
  stuckSince_.reset();
  shown_ = false;
  opacity_ = 0;
  fadeChanged_ = true;
  SaverLook look{options_.artFont, kSaverArtFont.points, Paper(), Ink()};
  look.reversedTones = options_.invert;
  look.artOverPicture = options_.fit;
  screen_ = std::make_unique<SaverScreen>(
      settings_, catalogue_, text_, pictures_, random_,
      SaverSurfaces{original_, resized_, charScan_, art_}, *artView_, look,
      /*mouseMovesEnd=*/false, ahead_, SaverScreen::SlideWait::kDeferUntilReady);
  if (options_.duration > SaverDelay::zero()) {
    screen_->SetFadePause(
        PauseForDuration(options_.duration, settings_.fadeCount,
                         SaverDelay(FadeOverlay::IntervalFor(settings_.fadeSpeed))));
  }
  if (catalogue_.Empty() || !screen_->Load(width_, height_)) {
    // The load may have cleared the art: the message goes up again, or
    // the paper while the walk goes on.
    screen_.reset();
    if (message_) {
      ShowMessage();
    } else {
      art_.Resize(width_, height_);
      art_.Clear(Paper());
      artChanged_ = true;
    }
    return false;
  }
  message_ = false;
  newPicture_ = true;
  artChanged_ = true;
  screen_->Start(now);
  return true;
}

void SlideShow::ShowMessage() {
  message_ = true;
  artChanged_ = true;
  shown_ = false;
  const int width = width_, height = height_;
  art_.Resize(width, height);
  MemorySurface page(width, height);
  page.Clear(kWhite);
  // A headline in letters many art rows high, so that the art of the page
  // reads as text, then the folder and what to do in smaller ones.
  struct Line {
    std::u16string text;
    double share;  // the most of the window's height a letter may take
  };
  const std::u16string folder = options_.folder.empty() ? u"(no folder)" : Shortened(options_.folder);
  const bool unreadable = problem_ != FolderProblem::kNone;
  const Line lines[] = {
      {unreadable ? u"Cannot read" : u"No pictures", 0.2},
      {(unreadable ? u"" : u"in ") + folder, 0.1},
      {unreadable ? u"(" + Utf8ToUtf16(FolderProblemText(problem_)) + u")"
                  : u"Choose a folder of BMP, GIF, JPEG, PNG,",
       0.1},
      {unreadable ? u"Choose a folder you can read." : u"WebP, HEIC, AVIF or WMF pictures.", 0.1}};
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
  // The art of the page, by the saver's own renderer and font.
  ArtRenderer renderer(charScan_, resized_);
  SetArtFont(renderer.CharScan(), text_, options_.artFont, kSaverArtFont.points);
  renderer.CalibrateGlyphs();
  renderer.BuildToneTable();
  if (options_.invert) renderer.ReverseToneTable();
  TextTarget target(art_);
  target.background = Paper();
  target.ink = Ink();
  renderer.RenderArt(page, renderer.ArtColumnsFor(width), target);
}

}  // namespace glyph::x11
