#include "x11/show/slide_show.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "art/art_renderer.h"
#include "art/text_target.h"
#include "base/utf.h"

namespace glyph::x11 {
namespace {

// The longest a folder name in the message may be before its middle goes.
constexpr std::size_t kMessageFolderLength = 60;
// How often the folder is listed again while the message stands.
constexpr SaverDelay kLookAgain{1000};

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

SlideShow::SlideShow(const SaverSettings& settings, PictureWalk& walk, TextService& text,
                     PictureLoader& pictures, PictureLoadAhead* ahead, RandomSource& random,
                     ShowOptions options)
    : settings_(WithWindowsTimerFloor(settings)),
      walk_(walk),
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
  Rescan();
  if (!Begin(now)) nextLook_ = now + kLookAgain;
}

void SlideShow::Resize(SaverTime now, int width, int height) {
  width_ = width;
  height_ = height;
  if (!screen_) {
    ShowMessage();
    return;
  }
  screen_->Resize(width, height, now);
}

SaverDelay SlideShow::RunDue(SaverTime now) {
  if (!screen_) {
    if (now < nextLook_) return std::chrono::ceil<SaverDelay>(nextLook_ - now);
    Rescan();
    if (!Begin(now)) {
      nextLook_ = now + kLookAgain;
      return kLookAgain;
    }
  }
  const SaverDelay delay = screen_->Run(now);
  // The saver waits for a next picture that no longer loads (the pictures
  // are gone or spoilt): list the folder again and start over.
  // A next picture still being decoded ahead is not stuck: it comes.
  if (screen_->CurrentState() != SaverScreen::State::kNextPictureDue ||
      screen_->WaitingForPicture()) {
    stuckSince_.reset();
  } else if (!stuckSince_) {
    stuckSince_ = now;
  } else if (now - *stuckSince_ > kStuckLimit) {
    stuckSince_.reset();
    Rescan();
    if (!Begin(now)) {
      nextLook_ = now + kLookAgain;
      return kLookAgain;
    }
    return SaverDelay::zero();
  }
  return std::min(delay, kStuckLimit);
}

void SlideShow::Rescan() {
  catalogue_.Clear();
  const std::atomic<bool> stop{false};
  problem_ =
      walk_.Walk([this](const std::string& path) { catalogue_.Append(Utf8ToUtf16(path)); }, stop);
  if (catalogue_.Count() > 1) catalogue_.Sort();
  catalogue_.BuildShowOrder(settings_.changeMode, random_);
}

bool SlideShow::Begin(SaverTime now) {
  screen_.reset();
  stuckSince_.reset();
  shown_ = false;
  opacity_ = 0;
  fadeChanged_ = true;
  const SaverLook look{options_.artFont, kSaverArtFont.points, kWhite, kBlack};
  screen_ = std::make_unique<SaverScreen>(
      settings_, catalogue_, text_, pictures_, random_,
      SaverSurfaces{original_, resized_, charScan_, art_}, *artView_, look,
      /*mouseMovesEnd=*/false, ahead_, SaverScreen::SlideWait::kDeferUntilReady);
  if (catalogue_.Empty() || !screen_->Load(width_, height_)) {
    // The load may have cleared the art: the message goes up again.
    screen_.reset();
    ShowMessage();
    return false;
  }
  message_ = false;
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
  // The art of the page, by the saver's own renderer and font.
  ArtRenderer renderer(charScan_, resized_);
  SetArtFont(renderer.CharScan(), text_, options_.artFont, kSaverArtFont.points);
  renderer.CalibrateGlyphs();
  renderer.BuildToneTable();
  TextTarget target(art_);
  target.background = kWhite;
  target.ink = kBlack;
  renderer.RenderArt(page, renderer.ArtColumnsFor(width), target);
}

}  // namespace glyph::x11
