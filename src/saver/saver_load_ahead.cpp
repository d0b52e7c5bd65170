#include "saver/saver_load_ahead.h"

#include <system_error>
#include <utility>

#include "base/memory_surface.h"
#include "base/native_path.h"
#include "base/raster.h"

namespace glyph {

std::optional<FileStamp> StampOf(const std::u16string& path) {
  const std::filesystem::path file = NativePath(path);
  std::error_code error;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  stamp.written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return stamp;
}

SaverLoadAhead::SaverLoadAhead(PictureLoader& direct, LoaderFactory workerLoader,
                               SurfaceFactory surfaces, Handover handover)
    : direct_(direct),
      workerLoader_(std::move(workerLoader)),
      surfaces_(std::move(surfaces)),
      handover_(std::move(handover)),
      worker_([this] { Work(); }) {}

SaverLoadAhead::~SaverLoadAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

std::unique_ptr<Surface> SaverLoadAhead::MemorySurfaces() {
  return std::make_unique<MemorySurface>();
}

bool SaverLoadAhead::CopyPicture(Surface& prepared, Surface& target) {
  const int width = prepared.Width(), height = prepared.Height();
  if (!target.Resize(width, height)) return false;
  BlockCopy(prepared, 0, 0, width, height, target, 0, 0);
  return true;
}

void SaverLoadAhead::LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) {
  auto job = std::make_unique<Job>();
  job->path = path;
  job->maxWidth = maxWidth;
  job->maxHeight = maxHeight;
  job->picture = surfaces_();
  std::unique_lock lock(mutex_);
  if (stopping_) return;
  if (job_ && jobTaken_ && !job_->done) {
    // A picture still being decoded is let finish; the new one follows it.
    queued_ = std::move(job);
    return;
  }
  job_ = std::move(job);
  jobTaken_ = false;
  lock.unlock();
  changed_.notify_all();
}

bool SaverLoadAhead::Ready(const std::u16string& path, int maxWidth, int maxHeight) {
  std::lock_guard lock(mutex_);
  if (queued_) return !queued_->Matches(path, maxWidth, maxHeight);
  if (!job_ || !job_->Matches(path, maxWidth, maxHeight)) return true;
  return job_->done;
}

namespace {

// What escapes a thread's function ends the process: a picture the worker
// could not decode (out of memory, say) is a picture not prepared, which
// the caller then loads directly.
template <typename Call>
auto NothingOnThrow(Call call) noexcept -> decltype(call()) {
  try {
    return call();
  } catch (...) {
    return {};
  }
}

}  // namespace

void SaverLoadAhead::Work() {
  const std::unique_ptr<PictureLoader> loader = NothingOnThrow(
      [this]() -> std::unique_ptr<PictureLoader> { return workerLoader_ ? workerLoader_() : nullptr; });
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !jobTaken_; });
    if (stopping_) return;
    jobTaken_ = true;
    Job* job = job_.get();
    lock.unlock();
    // The job is the worker's alone until it is marked done: LoadAhead
    // queues a newer one behind it meanwhile, TakePrepared waits before
    // taking it.
    job->stamp = StampOf(job->path);
    job->loaded = loader && job->picture && job->stamp.has_value() && NothingOnThrow([&] {
                    return loader->Load(job->path, *job->picture, &job->natural, job->maxWidth,
                                        job->maxHeight);
                  });
    lock.lock();
    job->done = true;
    if (queued_) {
      // Outdated by a newer hint before anyone took it.
      job_ = std::move(queued_);
      jobTaken_ = false;
    }
    changed_.notify_all();
  }
}

bool SaverLoadAhead::TakePrepared(const std::u16string& path, int maxWidth, int maxHeight,
                                  Surface& target, PictureSize* natural) {
  std::unique_ptr<Job> job;
  {
    std::unique_lock lock(mutex_);
    const Job* wanted = queued_ ? queued_.get() : job_.get();
    if (!wanted || !wanted->Matches(path, maxWidth, maxHeight)) return false;
    // A queued picture becomes job_ once the decode before it is done.
    changed_.wait(lock, [this] { return stopping_ || (!queued_ && job_->done); });
    if (stopping_) return false;
    job = std::move(job_);
    jobTaken_ = true;
  }
  changed_.notify_all();
  if (!job->loaded) return false;
  // A file changed or removed since it was decoded is loaded afresh.
  const std::optional<FileStamp> now = StampOf(path);
  if (!now || *now != *job->stamp) return false;
  if (!handover_(*job->picture, target)) return false;
  if (natural) *natural = job->natural;
  return true;
}

bool SaverLoadAhead::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                          int maxWidth, int maxHeight) {
  if (TakePrepared(path, maxWidth, maxHeight, target, natural)) return true;
  return direct_.Load(path, target, natural, maxWidth, maxHeight);
}

}  // namespace glyph
