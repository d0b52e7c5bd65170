/*
 * Carries finished frames to an X window through one XImage that Resize makes and Present sends.
 * Resize tries shared memory first, then plain memory, and decides whether callers draw straight
 * into the image or into a separate surface that Present converts. Frame hands out whichever of
 * the two is in use, so it has to be asked again after a Resize. With no image, Present does
 * nothing.
 */
#include "platform/x11/frame_presenter.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/x11/x11_errors.h"

namespace glyph::x11 {

FramePresenter::FramePresenter(Display* display, Window window, const WindowFacts& facts)
    : display_(display),
      window_(window),
      visual_(facts.visual),
      depth_(facts.depth),
      gc_(XCreateGC(display, window, 0, nullptr)),
      format_(facts.visual, BlackPixel(display, DefaultScreen(display)),
              WhitePixel(display, DefaultScreen(display))),
      colormap_(facts.colormap),
      shmOffered_(XShmQueryExtension(display) == True) {
  if (format_.NeedsPalette()) AllocateGreys();
  Resize(facts.width, facts.height);
}

void FramePresenter::AllocateGreys() {
  // A ramp of shared read-only cells: other clients asking for the same
  // greys (another instance on another monitor) get the same ones. When
  // the map runs out, the greys had so far serve.
  if (colormap_ == None) return;
  std::vector<PixelFormat::Grey> greys;
  for (int step = 0; step < kPaletteGreys; ++step) {
    // The steps run evenly from 0 to 255: step 1 gives 4, step 32 gives 129 and step 63 gives 255.
    // Multiplying by 257 widens a level to X's 16-bit range, so 255 becomes 65535.
    const int level = step * 255 / (kPaletteGreys - 1);
    XColor colour{};
    colour.red = colour.green = colour.blue = static_cast<unsigned short>(level * 257);
    colour.flags = DoRed | DoGreen | DoBlue;
    // A refused grey only leaves a gap in the ramp, which UseGreys bridges with the nearest level.
    // Each granted request is recorded, even if its pixel repeats, because each one has to be
    // freed.
    if (!XAllocColor(display_, colormap_, &colour)) continue;
    allocated_.push_back(colour.pixel);
    greys.push_back({level, colour.pixel});
  }
  format_.UseGreys(greys);
}

FramePresenter::~FramePresenter() {
  DestroyImage();
  if (!allocated_.empty()) {
    XFreeColors(display_, colormap_, allocated_.data(), static_cast<int>(allocated_.size()), 0);
  }
  XFreeGC(display_, gc_);
}

bool FramePresenter::Resize(int width, int height) {
  // An unchanged size keeps the image and what is drawn in it.
  if (image_ && image_->width == width && image_->height == height) return true;
  DestroyImage();
  // The direct surface holds a bare pointer to the image just destroyed. It is cleared here,
  // before the early returns, so that a failed Resize leaves no surface over freed memory.
  direct_.Attach(nullptr);
  converted_.Resize(0, 0);
  isDirect_ = false;
  if (width <= 0 || height <= 0) return false;
  bool made = shmOffered_ && CreateSharedImage(width, height);
  if (!made) {
    // Once attaching has failed it fails again: stay with plain images.
    shmOffered_ = false;
    made = CreatePlainImage(width, height);
  }
  if (!made) return false;
  isDirect_ = ImageIsOurs();
  if (isDirect_) {
    direct_.Attach(image_);
  } else if (!converted_.Resize(width, height)) {
    DestroyImage();
    return false;
  }
  return true;
}

Surface& FramePresenter::Frame() {
  if (isDirect_) return direct_;
  return converted_;
}

// Direct drawing needs more than matching colour masks: the image must also store 32-bit pixels in
// this machine's byte order. Lines must be whole pixels long because the surface gives its stride
// as bytes_per_line / 4.
bool FramePresenter::ImageIsOurs() const {
  const bool hostOrder =
      (image_->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
  return format_.IsOurs() && image_->bits_per_pixel == 32 && hostOrder &&
         image_->bytes_per_line % 4 == 0;
}

bool FramePresenter::CreateSharedImage(int width, int height) {
  segment_ = {};
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                           &segment_, static_cast<unsigned>(width),
                           static_cast<unsigned>(height));
  if (!image_) return false;
  // The line length may include padding, so the size is taken from the image Xlib laid out and not
  // from width times pixel size.
  const std::size_t bytes = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  void* memory = shmat(segment_.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(memory);
  segment_.readOnly = False;
  bool attached = false;
  {
    // XShmAttach only queues a request, and a refusal arrives later as an X error. Failed() makes
    // the round trip that brings it in, which also means the server has attached before the
    // segment is marked for removal below.
    ErrorTrap trap(display_);
    attached = XShmAttach(display_, &segment_) && !trap.Failed();
  }
  // Marked for removal at once: the segment goes with the last detach, even
  // when the process is killed.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  shared_ = true;
  return true;
}

bool FramePresenter::CreatePlainImage(int width, int height) {
  // Lines are padded to 32 bits and Xlib works out their length: five 16-bit pixels take 12 bytes,
  // not 10.
  image_ = XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                        static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (!image_) return false;
  // The memory must come from the malloc family because XDestroyImage frees it. Zeroed, it starts
  // a direct frame as black.
  image_->data = static_cast<char*>(
      std::calloc(static_cast<std::size_t>(image_->bytes_per_line), static_cast<std::size_t>(height)));
  if (!image_->data) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  shared_ = false;
  return true;
}

void FramePresenter::DestroyImage() {
  if (!image_) return;
  if (shared_) {
    // The server is told to let go first, and the sync waits until it has, before our own mapping
    // is removed. As the segment is already marked for removal, the last detach frees it.
    XShmDetach(display_, &segment_);
    XSync(display_, False);
    shmdt(segment_.shmaddr);
    image_->data = nullptr;
  }
  XDestroyImage(image_);  // frees a plain image's data as well
  image_ = nullptr;
  shared_ = false;
}

void FramePresenter::Convert(const Rect& area) {
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* source = converted_.Row(y);
    // XPutPixel stores the value in the image's own depth and byte order, so this loop serves any
    // layout.
    for (int x = area.left; x < area.right; ++x) XPutPixel(image_, x, y, format_.Convert(source[x]));
  }
}

void FramePresenter::Present(Rect changed) {
  if (!image_) return;
  // On an 800 x 600 image, a change from -10 to 900 across is cut to 0 to 800. This keeps Convert
  // and the put requests inside the image.
  const Rect area{std::max(0, changed.left), std::max(0, changed.top),
                  std::min(changed.right, image_->width), std::min(changed.bottom, image_->height)};
  if (area.Width() <= 0 || area.Height() <= 0) return;
  if (!isDirect_) Convert(area);
  const auto w = static_cast<unsigned>(area.Width()), h = static_cast<unsigned>(area.Height());
  if (shared_) {
    XShmPutImage(display_, window_, gc_, image_, area.left, area.top, area.left, area.top, w, h,
                 False);
    // The server reads the shared memory while it draws: the next frame may
    // be written only after this round trip.
    XSync(display_, False);
  } else {
    // XPutImage copies the pixels into the connection, so the frame may be drawn again at once and
    // a flush is enough.
    XPutImage(display_, window_, gc_, image_, area.left, area.top, area.left, area.top, w, h);
    XFlush(display_);
  }
}

}  // namespace glyph::x11
