/*
 * Decodes one requested picture on a worker thread and hands it over when the same path and size
 * are asked for. LoadAhead leaves the request in fields guarded by mutex_, Work decodes it with
 * the lock released and stores the outcome, and Load takes that outcome, waiting for it if need
 * be. The flags requested_, running_ and done_ mark the stages, and wake_ serves both directions:
 * new work for the worker, results for Load.
 */
#include "x11/show/load_ahead_loader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/raster.h"

namespace glyph::x11 {

PictureSize CoveringSize(PictureSize natural, int width, int height) {
  if (natural.width <= 0 || natural.height <= 0 || width <= 0 || height <= 0) return natural;
  const double scale = std::max(static_cast<double>(width) / natural.width,
                                static_cast<double>(height) / natural.height);
  // Pictures are never enlarged. Below 1, 3000 x 2000 for 1500 x 500 takes the larger ratio, 0.5,
  // and gives 1500 x 1000.
  if (scale >= 1.0) return natural;
  return {static_cast<int>(std::ceil(natural.width * scale)),
          static_cast<int>(std::ceil(natural.height * scale))};
}

void ShrinkToCover(MemorySurface& picture, PictureSize natural, int width, int height) {
  const PictureSize cover = CoveringSize(natural, width, height);
  if (picture.Width() <= cover.width || picture.Height() <= cover.height) return;
  MemorySurface smaller;
  if (!smaller.Resize(cover.width, cover.height) || smaller.Width() == 0) return;
  StretchCopyAveraged(picture, Rect{0, 0, picture.Width(), picture.Height()}, smaller,
                      Rect{0, 0, cover.width, cover.height});
  picture = std::move(smaller);
}

// The thread starts using the other members at once, so worker_ must stay the last one declared.
LoadAheadLoader::LoadAheadLoader(PictureLoader& inner) : inner_(inner), worker_([this] { Work(); }) {}

LoadAheadLoader::~LoadAheadLoader() {
  {
    // Set under the lock, or the worker could test the flag, miss the notice and sleep on while
    // join waits.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void LoadAheadLoader::LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) {
  {
    std::lock_guard lock(mutex_);
    if (path_ == path && maxWidth_ == maxWidth && maxHeight_ == maxHeight &&
        (requested_ || running_ || done_)) {
      return;
    }
    path_ = path;
    maxWidth_ = maxWidth;
    maxHeight_ = maxHeight;
    requested_ = true;
    done_ = false;
  }
  wake_.notify_all();
}

bool LoadAheadLoader::Busy() const {
  std::lock_guard lock(mutex_);
  return requested_ || running_;
}

bool LoadAheadLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                           int maxWidth, int maxHeight) {
  std::unique_lock lock(mutex_);
  const bool ahead = path == path_ && maxWidth == maxWidth_ && maxHeight == maxHeight_ &&
                     (requested_ || running_ || done_);
  if (!ahead) {
    // The lock is not held over a slow decode, so the worker can still store its result meanwhile.
    lock.unlock();
    if (!inner_.Load(path, target, natural, maxWidth, maxHeight)) return false;
    if (auto* memory = dynamic_cast<MemorySurface*>(&target)) {
      ShrinkToCover(*memory, *natural, maxWidth, maxHeight);
    }
    return true;
  }
  wake_.wait(lock, [this] { return done_ || stopping_; });
  if (!done_) return false;
  // An outcome is taken once, a failed one too: the next Load of this path goes to the inner
  // loader.
  done_ = false;
  path_.clear();
  if (!loaded_) return false;
  *natural = natural_;
  if (auto* memory = dynamic_cast<MemorySurface*>(&target)) {
    std::swap(*memory, result_);
  } else if (target.Resize(result_.Width(), result_.Height())) {
    BlockCopy(result_, 0, 0, result_.Width(), result_.Height(), target, 0, 0);
  } else {
    return false;
  }
  result_.Resize(0, 0);  // the memory of the picture before goes now
  return true;
}

void LoadAheadLoader::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return requested_ || stopping_; });
    if (stopping_) return;
    requested_ = false;
    running_ = true;
    // Copies, because LoadAhead may replace the request while the lock is released for the decode.
    const std::u16string path = path_;
    const int maxWidth = maxWidth_, maxHeight = maxHeight_;
    MemorySurface picture;
    PictureSize natural;
    lock.unlock();
    const bool loaded = inner_.Load(path, picture, &natural, maxWidth, maxHeight);
    if (loaded) ShrinkToCover(picture, natural, maxWidth, maxHeight);
    lock.lock();
    running_ = false;
    // A newer request replaced this one meanwhile: its result is dropped.
    if (requested_ || path != path_) continue;
    loaded_ = loaded;
    natural_ = natural;
    result_ = std::move(picture);
    done_ = true;
    wake_.notify_all();
  }
}

}  // namespace glyph::x11
