#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "base/surface.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/window_facts.h"

namespace glyph::x11 {

// Puts our frame (a surface of 32-bit pixels, the window's size) on a
// window, converted to the window's visual. It uses a shared-memory image
// when the server offers MIT-SHM and attaching works (a remote display
// refuses it), else a plain image sent through the connection. Only the
// changed rectangle is converted and sent.
class FramePresenter {
 public:
  FramePresenter(Display* display, Window window, const WindowFacts& facts);
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Makes the image fit a window of this size; false when no image could
  // be made (nothing is drawn then).
  bool Resize(int width, int height);
  // Sends the part `changed` of frame (clipped to the frame and the image)
  // and waits until the server has taken it, so the next frame may be
  // written at once.
  void Present(const Surface& frame, Rect changed);

  bool UsesSharedMemory() const { return shared_; }
  int Width() const { return image_ ? image_->width : 0; }
  int Height() const { return image_ ? image_->height : 0; }

 private:
  bool CreateSharedImage(int width, int height);
  bool CreatePlainImage(int width, int height);
  void DestroyImage();
  void Convert(const Surface& frame, const Rect& area);

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_;
  PixelFormat format_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shmOffered_ = false;
  bool shared_ = false;
};

}  // namespace glyph::x11
