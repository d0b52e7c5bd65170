#include "scr/win32/saver_load_ahead.h"

#include "base/raster.h"
#include "platform/win32/win32_pictures.h"
#include "scr/win32/window_routing.h"

namespace glyph::win32 {
namespace {

std::optional<WIN32_FILE_ATTRIBUTE_DATA> FileStamp(const std::u16string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Wide(path), GetFileExInfoStandard, &data)) return std::nullopt;
  return data;
}

bool SameStamp(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
  return a.nFileSizeLow == b.nFileSizeLow && a.nFileSizeHigh == b.nFileSizeHigh &&
         CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

}  // namespace

SaverLoadAhead::SaverLoadAhead(PictureLoader& direct)
    : direct_(direct), worker_([this] { Work(); }) {}

SaverLoadAhead::~SaverLoadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void SaverLoadAhead::LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) {
  std::unique_lock lock(mutex_);
  // A picture still being decoded is let finish; the new one waits for it.
  changed_.wait(lock, [this] { return stopping_ || !job_ || job_->done || !jobTaken_; });
  if (stopping_) return;
  auto job = std::make_unique<Job>();
  job->path = path;
  job->maxWidth = maxWidth;
  job->maxHeight = maxHeight;
  job_ = std::move(job);
  jobTaken_ = false;
  lock.unlock();
  changed_.notify_all();
}

void SaverLoadAhead::Work() {
  Win32PictureLoader loader;  // lives and ends on this thread
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobTaken_; });
    if (stopping_) return;
    jobTaken_ = true;
    Job* job = job_.get();
    lock.unlock();
    job->stamp = FileStamp(job->path);
    job->loaded = job->stamp.has_value() &&
                  loader.Load(job->path, job->picture, &job->natural, job->maxWidth, job->maxHeight);
    lock.lock();
    job->done = true;
    changed_.notify_all();
  }
}

bool SaverLoadAhead::TakePrepared(const std::u16string& path, int maxWidth, int maxHeight,
                                  Surface& target, PictureSize* natural) {
  std::unique_ptr<Job> job;
  {
    std::unique_lock lock(mutex_);
    if (!job_ || job_->path != path || job_->maxWidth != maxWidth ||
        job_->maxHeight != maxHeight) {
      return false;
    }
    changed_.wait(lock, [this] { return stopping_ || job_->done; });
    if (stopping_) return false;
    job = std::move(job_);
    jobTaken_ = true;
  }
  changed_.notify_all();
  if (!job->loaded) return false;
  // A file changed or removed since it was decoded is loaded afresh.
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> now = FileStamp(path);
  if (!now || !SameStamp(*now, *job->stamp)) return false;
  if (auto* dib = dynamic_cast<DibSurface*>(&target)) {
    dib->Swap(job->picture);
  } else {
    const int width = job->picture.Width(), height = job->picture.Height();
    if (!target.Resize(width, height)) return false;
    BlockCopy(job->picture, 0, 0, width, height, target, 0, 0);
  }
  if (natural) *natural = job->natural;
  return true;
}

bool SaverLoadAhead::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                          int maxWidth, int maxHeight) {
  if (TakePrepared(path, maxWidth, maxHeight, target, natural)) return true;
  return direct_.Load(path, target, natural, maxWidth, maxHeight);
}

}  // namespace glyph::win32
