#pragma once
#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/pictures.h"
#include "platform/win32/dib_surface.h"
#include "saver/picture_load_ahead.h"

namespace glyph::win32 {

// The saver's picture loader: decodes the picture that comes next on a
// thread of its own while the current one is shown, so that the slide to it
// only takes the prepared bitmap. A picture asked for that was not prepared
// (or whose file has changed since) is loaded directly, as it would be
// without this class, so what is shown never differs.
//
// The worker has a picture loader of its own, made and ended on its thread
// (the system's picture object needs COM there). At most one picture waits.
class SaverLoadAhead final : public PictureLoader, public PictureLoadAhead {
 public:
  // direct loads on the calling (window) thread.
  explicit SaverLoadAhead(PictureLoader& direct);
  ~SaverLoadAhead() override;
  SaverLoadAhead(const SaverLoadAhead&) = delete;
  SaverLoadAhead& operator=(const SaverLoadAhead&) = delete;

  void LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) override;
  // Takes the prepared picture when it is the one asked for (waiting for it
  // if it is still being decoded), loads directly otherwise.
  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth = 0,
            int maxHeight = 0) override;

 private:
  struct Job {
    std::u16string path;
    int maxWidth = 0, maxHeight = 0;
    bool done = false;
    bool loaded = false;
    std::optional<WIN32_FILE_ATTRIBUTE_DATA> stamp;  // the file as it was decoded
    PictureSize natural;
    DibSurface picture;
  };

  void Work();
  bool TakePrepared(const std::u16string& path, int maxWidth, int maxHeight, Surface& target,
                    PictureSize* natural);

  PictureLoader& direct_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::unique_ptr<Job> job_;  // the picture asked for ahead, if any
  bool jobTaken_ = true;      // the worker has started on job_ (or there is none)
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace glyph::win32
