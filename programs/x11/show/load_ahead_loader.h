#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "base/memory_surface.h"
#include "platform/pictures.h"
#include "saver/picture_load_ahead.h"

namespace glyph::x11 {

// A picture loader that decodes the next picture on a thread of its own
// while the current one is shown, so that the slide to it costs a copy, not
// a decode. Loads of any other picture go straight to the inner loader on
// the caller's thread. The inner loader must allow one load on the worker
// beside loads on the caller's thread.
//
// Either way a picture that arrives larger than it needs to be to cover
// maxWidth x maxHeight is shrunk (by area averaging) to the covering size:
// a decoder's reduction comes in steps of two, and holding the next picture
// at up to twice the screen's sides in each direction would cost four times
// the memory.
// The smallest size of a picture of `natural` size that covers width x
// height, keeping its proportions; the natural size when it is smaller.
PictureSize CoveringSize(PictureSize natural, int width, int height);
// Shrinks picture to the covering size when it is larger in both sides.
void ShrinkToCover(MemorySurface& picture, PictureSize natural, int width, int height);

class LoadAheadLoader final : public PictureLoader, public PictureLoadAhead {
 public:
  explicit LoadAheadLoader(PictureLoader& inner);
  ~LoadAheadLoader() override;

  bool Load(const std::u16string& path, Surface& target, PictureSize* natural, int maxWidth,
            int maxHeight) override;
  void LoadAhead(const std::u16string& path, int maxWidth, int maxHeight) override;

  // True while a decode ahead is still running: a caller that must not
  // wait puts its load off.
  bool Busy() const;

 private:
  void Work();

  PictureLoader& inner_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // The request and its result; guarded by mutex_.
  std::u16string path_;
  int maxWidth_ = 0, maxHeight_ = 0;
  bool requested_ = false;  // a request waits for the worker
  bool running_ = false;    // the worker decodes it
  bool done_ = false;       // result_ holds the outcome for path_
  bool loaded_ = false;
  PictureSize natural_;
  MemorySurface result_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace glyph::x11
