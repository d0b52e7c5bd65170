#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "base/surface.h"
#include "platform/pictures.h"
#include "saver/picture_load_ahead.h"

namespace glyph {

// What a file was when a picture was decoded from it: its size and last
// write time. A file whose stamp differs has changed since.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written{};
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at a program path; nothing when it cannot be read.
std::optional<FileStamp> StampOf(const std::u16string& path);

// The saver's picture loader: decodes the picture that comes next on a
// thread of its own while the current one is shown, so that the slide to it
// only takes the prepared picture. A picture asked for that was not prepared
// (or whose file has changed since) is loaded directly, as it would be
// without this class, so what is shown never differs.
//
// The worker makes its picture loader itself, on its own thread, and ends
// it there (a system's picture objects may belong to the thread that made
// them). At most one picture waits besides the one being decoded, and
// LoadAhead never waits for a decode: a newer hint queues behind it. A saver
// that must not wait at all asks Ready before it loads. LoadAhead, Ready
// and Load are called from one thread, the one the saver runs on.
class SaverLoadAhead final : public PictureLoader, public PictureLoadAhead {
 public:
  // Makes the worker's loader; called once, on the worker thread.
  using LoaderFactory = std::function<std::unique_ptr<PictureLoader>()>;
  // Makes the surface a picture is decoded into.
  using SurfaceFactory = std::function<std::unique_ptr<Surface>()>;
  // Moves a prepared picture into the target; false when it cannot.
  using Handover = std::function<bool(Surface& prepared, Surface& target)>;

  // direct loads on the calling (window) thread. By default the pictures
  // are decoded into memory surfaces and copied into the target.
  SaverLoadAhead(PictureLoader& direct, LoaderFactory workerLoader,
                 SurfaceFactory surfaces = MemorySurfaces, Handover handover = CopyPicture);
  ~SaverLoadAhead() override;
  SaverLoadAhead(const SaverLoadAhead&) = delete;
  SaverLoadAhead& operator=(const SaverLoadAhead&) = delete;

  void LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) override;
  bool Ready(const std::u16string& path, int maxWidth, int maxHeight) override;
  // Takes the prepared picture when it is the one asked for (waiting for it
  // if it is still being decoded), loads directly otherwise.
  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth = 0,
            int maxHeight = 0) override;

  static std::unique_ptr<Surface> MemorySurfaces();
  static bool CopyPicture(Surface& prepared, Surface& target);

 private:
  struct Job {
    std::u16string path;
    int maxWidth = 0, maxHeight = 0;
    bool done = false;
    bool loaded = false;
    std::optional<FileStamp> stamp;  // the file as it was decoded
    PictureSize natural;
    std::unique_ptr<Surface> picture;
    bool Matches(const std::u16string& p, int w, int h) const {
      return path == p && maxWidth == w && maxHeight == h;
    }
  };

  void Work();
  bool TakePrepared(const std::u16string& path, int maxWidth, int maxHeight, Surface& target,
                    PictureSize* natural);

  PictureLoader& direct_;
  LoaderFactory workerLoader_;
  SurfaceFactory surfaces_;
  Handover handover_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<Job> job_;  // the picture asked for ahead, if any
  // A newer hint given while job_ was being decoded; it replaces job_ as
  // soon as that is done.
  std::unique_ptr<Job> queued_;
  bool jobTaken_ = true;      // the worker has started on job_ (or there is none)
  bool stopping_ = false;
  std::thread worker_;        // last: starts once everything above is made
};

}  // namespace glyph
