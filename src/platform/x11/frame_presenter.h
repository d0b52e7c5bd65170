#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <vector>

#include "base/memory_surface.h"
#include "base/surface.h"
#include "platform/x11/pixel_format.h"
#include "platform/x11/window_facts.h"

namespace glyph::x11 {

// Our frame of a window: a surface of 32-bit pixels the window's size, put
// on the window converted to the window's visual. It uses a shared-memory
// image when the server offers MIT-SHM and attaching works (a remote
// display refuses it), else a plain image sent through the connection.
// Only the changed rectangle is converted and sent. When the visual's
// pixels are ours (32 bits, 0x00RRGGBB, the usual 24-bit TrueColor), the
// frame is the image's own memory and nothing needs converting. On a
// palette visual (8-bit PseudoColor) it allocates a ramp of greys in the
// window's colour map and frees them when it goes.
class FramePresenter {
 public:
  FramePresenter(Display* display, Window window, const WindowFacts& facts);
  ~FramePresenter();
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Makes the image fit a window of this size; false when no image could
  // be made (nothing is drawn then).
  bool Resize(int width, int height);
  // The frame to draw into; its size is the window's (empty when no image
  // could be made).
  Surface& Frame();
  // Sends the part `changed` of the frame (clipped to it) and waits until
  // the server has taken it, so that the next frame may be drawn at once.
  void Present(Rect changed);

  int Width() const { return image_ ? image_->width : 0; }
  int Height() const { return image_ ? image_->height : 0; }

 private:
  bool CreateSharedImage(int width, int height);
  bool CreatePlainImage(int width, int height);
  void DestroyImage();
  void Convert(const Rect& area);
  bool ImageIsOurs() const;

  // A surface over the image's memory.
  class ImageSurface final : public Surface {
   public:
    void Attach(XImage* image) { image_ = image; }
    int Width() const override { return image_ ? image_->width : 0; }
    int Height() const override { return image_ ? image_->height : 0; }
    int Stride() const override { return image_ ? image_->bytes_per_line / 4 : 0; }
    Pixel* Pixels() override { return image_ ? reinterpret_cast<Pixel*>(image_->data) : nullptr; }
    const Pixel* Pixels() const override {
      return image_ ? reinterpret_cast<const Pixel*>(image_->data) : nullptr;
    }
    bool Resize(int, int) override { return false; }  // the presenter sizes it

   private:
    XImage* image_ = nullptr;
  };

  // The greys a palette visual is drawn with, so that a fade keeps its
  // tones: 64 levels, as many as fit beside the other clients' colours.
  static constexpr int kPaletteGreys = 64;
  void AllocateGreys();

  Display* display_;
  Window window_;
  Visual* visual_;
  int depth_;
  GC gc_;
  PixelFormat format_;
  Colormap colormap_;
  std::vector<unsigned long> allocated_;  // the greys of a palette visual, freed at the end
  XImage* image_ = nullptr;
  ImageSurface direct_;
  MemorySurface converted_;  // the frame when the image's pixels are not ours
  bool isDirect_ = false;
  XShmSegmentInfo segment_{};
  bool shmOffered_ = false;
  bool shared_ = false;
};

}  // namespace glyph::x11
