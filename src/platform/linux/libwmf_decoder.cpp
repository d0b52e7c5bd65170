#include "platform/linux/libwmf_decoder.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/gd/gd.h>
#include <libwmf/macro.h>
#include <libwmf/ipa.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "codec/covering_size.h"
#include "platform/linux/failure_reason.h"
#include "platform/linux/libwmf_library.h"
#include "platform/linux/metafile_check.h"
#include "platform/linux/pixel_span.h"

namespace glyph::linux_host {
namespace {

// libwmf keeps state of its own (fonts, the gd device's caches); one
// metafile is played at a time.
std::mutex& PlayMutex() {
  static std::mutex mutex;
  return mutex;
}

// libwmf's allocations, counted against kLibwmfMemoryLimit. Each block
// starts with its size.
struct Allowance {
  std::size_t used = 0;
};
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

void* Allocate(void* context, std::size_t size) {
  auto* allowance = static_cast<Allowance*>(context);
  if (size > kLibwmfMemoryLimit - allowance->used) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (!block) return nullptr;
  std::memcpy(block, &size, sizeof size);
  allowance->used += size;
  return block + kBlockHeader;
}

void Free(void* context, void* memory) {
  if (!memory) return;
  auto* block = static_cast<unsigned char*>(memory) - kBlockHeader;
  std::size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  static_cast<Allowance*>(context)->used -= size;
  std::free(block);
}

void* Reallocate(void* context, void* memory, std::size_t size) {
  if (!memory) return Allocate(context, size);
  auto* block = static_cast<unsigned char*>(memory) - kBlockHeader;
  std::size_t old = 0;
  std::memcpy(&old, block, sizeof old);
  auto* allowance = static_cast<Allowance*>(context);
  if (size > old && size - old > kLibwmfMemoryLimit - allowance->used) return nullptr;
  auto* moved = static_cast<unsigned char*>(std::realloc(block, size + kBlockHeader));
  if (!moved) return nullptr;
  std::memcpy(moved, &size, sizeof size);
  allowance->used = allowance->used - old + size;
  return moved + kBlockHeader;
}

using Clock = std::chrono::steady_clock;

// Asked by libwmf as it plays; non-zero stops it.
int PastDeadline(void* context, float) {
  return Clock::now() > *static_cast<Clock::time_point*>(context) ? 1 : 0;
}

// Two faults of libwmf's gd device are mended around it, through its
// device functions. It paints its image white when playing begins, where
// the Windows picture object paints nothing (what a metafile leaves
// undrawn shows what lies behind): its begin is wrapped to clear the image
// straight after, so that the undrawn part shows the paper. And it fills no
// ellipse (it draws a full ellipse as a chord from one point to itself): its
// ellipse is wrapped to fill with the solid brush first, then let the device
// draw the outline. The play's state hangs on the player's user data, where
// the wrapped functions find it.
struct Play {
  void (*begin)(wmfAPI*) = nullptr;
  void (*ellipse)(wmfAPI*, wmfDrawArc_t*) = nullptr;
  // The device's own strokes, which draw with a narrowed pen.
  void (*pie)(wmfAPI*, wmfDrawArc_t*) = nullptr;
  void (*chord)(wmfAPI*, wmfDrawArc_t*) = nullptr;
  void (*arc)(wmfAPI*, wmfDrawArc_t*) = nullptr;
  void (*line)(wmfAPI*, wmfDrawLine_t*) = nullptr;
  void (*polyLine)(wmfAPI*, wmfPolyLine_t*) = nullptr;
  void (*polygon)(wmfAPI*, wmfPolyLine_t*) = nullptr;
  void (*polyPolygon)(wmfAPI*, wmfPolyPoly_t*) = nullptr;
  void (*rectangle)(wmfAPI*, wmfDrawRectangle_t*) = nullptr;
  wmfD_Rect page{};
  int width = 0, height = 0;
  gdImage* image = nullptr;  // the device's image, once it is known to be one
};

Play& PlayOf(wmfAPI* api) { return *static_cast<Play*>(api->user_data); }

// The device keeps its image as the first field of its own data; it is
// used only when it has the size and kind the device was asked for.
gdImage* DeviceImage(wmfAPI* api) {
  const Play& play = PlayOf(api);
  wmf_gd_t* gd = WMF_GD_GetData(api);
  if (!gd->gd_data) return nullptr;
  auto* image = *static_cast<gdImage**>(gd->gd_data);
  if (!image || image->sx != play.width || image->sy != play.height || !image->trueColor ||
      !image->tpixels) {
    return nullptr;
  }
  return image;
}

// gd's fully clear pixel (transparency 127 above the colour).
constexpr int kClearGdPixel = 0x7F000000;

void BeginClear(wmfAPI* api) {
  Play& play = PlayOf(api);
  play.begin(api);
  play.image = DeviceImage(api);
  if (!play.image) return;
  for (int y = 0; y < play.height; ++y) {
    std::fill_n(play.image->tpixels[y], play.width, kClearGdPixel);
  }
}

// The gd device strokes a wide pen by stamping a pen-sized brush at every
// point of the line, so a stroke costs its length times the pen's width
// squared: a pen many times the picture's size, which only a broken file
// has, keeps one record drawing for seconds, past the deadline that is
// looked at between records. A pen wider than kWidestPenPixels at the
// output's scale draws that wide, for the time of one stroke.

class NarrowedPen {
 public:
  NarrowedPen(const Play& play, wmfDC* dc) : pen_(dc ? WMF_DC_PEN(dc) : nullptr) {
    if (!pen_) return;
    width_ = pen_->width;
    height_ = pen_->height;
    const double pageWidth = play.page.BR.x - play.page.TL.x;
    const double pageHeight = play.page.BR.y - play.page.TL.y;
    if (play.width > 0 && pageWidth > 0) {
      pen_->width = std::min(pen_->width, kWidestPenPixels * pageWidth / play.width);
    }
    if (play.height > 0 && pageHeight > 0) {
      pen_->height = std::min(pen_->height, kWidestPenPixels * pageHeight / play.height);
    }
  }
  ~NarrowedPen() {
    if (!pen_) return;
    pen_->width = width_;
    pen_->height = height_;
  }
  NarrowedPen(const NarrowedPen&) = delete;
  NarrowedPen& operator=(const NarrowedPen&) = delete;

 private:
  wmfPen* pen_;
  double width_ = 0, height_ = 0;
};

template <auto Original, typename Drawing>
void StrokeNarrowed(wmfAPI* api, Drawing* drawing) {
  const Play& play = PlayOf(api);
  const NarrowedPen narrowed(play, drawing ? drawing->dc : nullptr);
  (play.*Original)(api, drawing);
}

void FilledEllipse(wmfAPI* api, wmfDrawArc_t* arc) {
  const Play& play = PlayOf(api);
  const wmfBrush* brush = arc->dc ? WMF_DC_BRUSH(arc->dc) : nullptr;
  if (play.image && brush && WMF_BRUSH_STYLE(brush) == BS_SOLID) {
    const double sx = play.width / (play.page.BR.x - play.page.TL.x);
    const double sy = play.height / (play.page.BR.y - play.page.TL.y);
    const double left = (arc->TL.x - play.page.TL.x) * sx, right = (arc->BR.x - play.page.TL.x) * sx;
    const double top = (arc->TL.y - play.page.TL.y) * sy, bottom = (arc->BR.y - play.page.TL.y) * sy;
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    const double rx = (right - left) / 2, ry = (bottom - top) / 2;
    const wmfRGB* c = WMF_BRUSH_COLOR(brush);
    const int colour = c->r << 16 | c->g << 8 | c->b;
    if (rx > 0 && ry > 0) {
      const PixelSpan rows = CentresWithin(top, bottom, play.height);
      for (int y = rows.first; y <= rows.last; ++y) {
        const double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1) continue;
        const double half = rx * std::sqrt(1 - dy * dy);
        const PixelSpan columns = CentresWithin(cx - half, cx + half, play.width);
        for (int x = columns.first; x <= columns.last; ++x) play.image->tpixels[y][x] = colour;
      }
    }
  }
  const NarrowedPen narrowed(play, arc ? arc->dc : nullptr);
  play.ellipse(api, arc);
}

// The image the device leaves after playing is the caller's to free, and
// libwmf exports no function that frees one: this frees what its copy of
// gd allocates for a true-colour image.
void DestroyImage(gdImage* image) {
  if (!image) return;
  if (image->tpixels) {
    if (image->_tpixels) {
      std::free(image->_tpixels);
    } else {
      for (int y = 0; y < image->sy; ++y) std::free(image->tpixels[y]);
    }
    std::free(image->tpixels);
  }
  if (image->pixels) {
    for (int y = 0; y < image->sy; ++y) std::free(image->pixels[y]);
    std::free(image->pixels);
  }
  std::free(image->polyInts);
  std::free(image->style);
  if (image->clip) {
    std::free(image->clip->list);
    std::free(image->clip);
  }
  std::free(image);
}

// gd keeps 7 bits of transparency above the colour (0 opaque, 127 clear);
// anything not opaque is shown over the paper.
Pixel OverPaper(int gdPixel, Pixel paper) {
  const auto p = static_cast<std::uint32_t>(gdPixel);
  const std::uint32_t clear = p >> 24 & 0x7F;
  if (clear == 0) return p & 0x00FFFFFFu;
  Pixel out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    out |= ((p >> shift & 0xFF) * (127 - clear) / 127 + (paper >> shift & 0xFF) * clear / 127)
           << shift;
  }
  return out;
}

int RoundedMulDiv(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  return static_cast<int>((value * numerator * 2 + denominator) / (2 * denominator));
}

// The player, its play's state and the image it drew, freed however the
// decode ends.
struct Api {
  wmfAPI* api = nullptr;
  Play play;
  ~Api() {
    if (!api) return;
    wmf_gd_t* gd = WMF_GD_GetData(api);
    if (gd->gd_image && gd->gd_image == play.image) DestroyImage(play.image);
    Libwmf()->apiDestroy(api);
  }
};

}  // namespace

bool DecodeMetafileWithLibwmf(std::span<const std::uint8_t> file, int coverWidth,
                              int coverHeight, int dotsPerInch, Surface& target,
                              PictureSize* natural, std::string* reason,
                              std::chrono::milliseconds playLimit, Pixel paper) {
  MetafileLayout layout;
  if (!CheckMetafile(file, &layout, reason)) return false;
  if (dotsPerInch <= 0) dotsPerInch = 96;

  const LibwmfLibrary* wmf = Libwmf();
  if (!wmf) return Fail(reason, "the metafile player (libwmf) is not installed");

  std::lock_guard lock(PlayMutex());
  Allowance allowance;
  wmfAPI_Options options{};
  options.context = &allowance;
  options.malloc = Allocate;
  options.realloc = Reallocate;
  options.free = Free;
  options.function = wmf->gdFunction;
  const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                              WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  Api api;
  if (wmf->apiCreate(&api.api, flags, &options) != wmf_E_None) {
    api.api = nullptr;  // libwmf destroys what it made when creation fails
    return Fail(reason, "the metafile player could not start");
  }
  // libwmf reads the bytes only; its interface is not const.
  auto* bytes = const_cast<unsigned char*>(file.data());
  wmfD_Rect bounds{};
  if (wmf->memOpen(api.api, bytes, static_cast<long>(file.size())) != wmf_E_None ||
      wmf->scan(api.api, 0, &bounds) != wmf_E_None) {
    return Fail(reason, "it is not a readable metafile");
  }

  PictureSize size;
  wmfD_Rect page{};
  if (layout.placeable) {
    // The bounds in inches; libwmf's device rectangle is in points.
    const int width = layout.right - layout.left, height = layout.bottom - layout.top;
    size = {RoundedMulDiv(RoundedMulDiv(width, 2540, layout.unitsPerInch), dotsPerInch, 2540),
            RoundedMulDiv(RoundedMulDiv(height, 2540, layout.unitsPerInch), dotsPerInch, 2540)};
    page.BR.x = static_cast<float>(width * 72.0 / layout.unitsPerInch);
    page.BR.y = static_cast<float>(height * 72.0 / layout.unitsPerInch);
  } else {
    float width = 0, height = 0;
    if (wmf->size(api.api, &width, &height) != wmf_E_None) return Fail(reason, "it draws nothing");
    size = {static_cast<int>(std::lround(width * dotsPerInch / 96.0)),
            static_cast<int>(std::lround(height * dotsPerInch / 96.0))};
    page = bounds;
  }
  if (size.width <= 0 || size.height <= 0 || !(page.BR.x > page.TL.x) || !(page.BR.y > page.TL.y)) {
    return Fail(reason, "its picture is empty");
  }
  const PictureSize out = CoveringSize(size, coverWidth, coverHeight);
  if (std::int64_t{out.width} * out.height > kMaxMetafilePixels) {
    return Fail(reason, "it is too large");
  }
  // What it draws, at the output's scale: the device sizes the copies of
  // bitmaps it stretches by it, outside any limit libwmf can be given.
  const double drawnPixels = (bounds.BR.x - bounds.TL.x) * out.width / (page.BR.x - page.TL.x) *
                             ((bounds.BR.y - bounds.TL.y) * out.height / (page.BR.y - page.TL.y));
  if (!(drawnPixels <= static_cast<double>(kMaxMetafilePixels))) {
    return Fail(reason, "it draws far outside its bounds");
  }

  wmf_gd_t* gd = WMF_GD_GetData(api.api);
  gd->type = wmf_gd_image;
  gd->bbox = page;
  gd->width = static_cast<unsigned int>(out.width);
  gd->height = static_cast<unsigned int>(out.height);
  auto* functions = static_cast<wmfFunctionReference*>(api.api->function_reference);
  api.play = Play{functions->device_begin,
                  functions->draw_ellipse,
                  functions->draw_pie,
                  functions->draw_chord,
                  functions->draw_arc,
                  functions->draw_line,
                  functions->poly_line,
                  functions->draw_polygon,
                  functions->draw_polypolygon,
                  functions->draw_rectangle,
                  page,
                  out.width,
                  out.height};
  api.api->user_data = &api.play;
  functions->device_begin = BeginClear;
  functions->draw_ellipse = FilledEllipse;
  functions->draw_pie = StrokeNarrowed<&Play::pie, wmfDrawArc_t>;
  functions->draw_chord = StrokeNarrowed<&Play::chord, wmfDrawArc_t>;
  functions->draw_arc = StrokeNarrowed<&Play::arc, wmfDrawArc_t>;
  functions->draw_line = StrokeNarrowed<&Play::line, wmfDrawLine_t>;
  functions->poly_line = StrokeNarrowed<&Play::polyLine, wmfPolyLine_t>;
  functions->draw_polygon = StrokeNarrowed<&Play::polygon, wmfPolyLine_t>;
  functions->draw_polypolygon = StrokeNarrowed<&Play::polyPolygon, wmfPolyPoly_t>;
  functions->draw_rectangle = StrokeNarrowed<&Play::rectangle, wmfDrawRectangle_t>;
  Clock::time_point deadline = Clock::now() + playLimit;
  wmf->statusFunction(api.api, &deadline, PastDeadline);
  const wmf_error_t played = wmf->play(api.api, 0, &page);
  if (played != wmf_E_None || !gd->gd_image) {
    return Fail(reason, played == wmf_E_UserExit ? "it takes too long to draw"
                                                 : "its drawing is corrupt");
  }
  if (!target.Resize(out.width, out.height) || target.Width() != out.width) {
    return Fail(reason, "not enough memory for the picture");
  }
  const int* pixels = wmf->gdImagePixels(gd->gd_image);
  for (int y = 0; y < out.height; ++y) {
    Pixel* row = target.Row(y);
    const int* from = pixels + static_cast<std::size_t>(y) * out.width;
    for (int x = 0; x < out.width; ++x) row[x] = OverPaper(from[x], paper);
  }
  if (natural) *natural = size;
  return true;
}

}  // namespace glyph::linux_host
