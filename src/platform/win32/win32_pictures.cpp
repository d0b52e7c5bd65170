#include "platform/win32/win32_pictures.h"

#include <ocidl.h>
#include <olectl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "codec/jpeg_reduced_decoder.h"
#include "base/memory_surface.h"
#include "codec/picture_signature.h"
#include "base/raster.h"
#include "platform/win32/dib_surface.h"

namespace glyph::win32 {
namespace {

// Larger files are not pictures this program can show.
constexpr LONGLONG kMaxFileBytes = 1LL << 30;

bool ReadWholeFile(const std::u16string& path, std::vector<std::uint8_t>* bytes) {
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool ok = false;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxFileBytes) {
    try {
      bytes->resize(static_cast<std::size_t>(size.QuadPart));
      std::size_t done = 0;
      ok = true;
      while (done < bytes->size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes->size() - done, 1 << 24));
        DWORD got = 0;
        if (!ReadFile(file, bytes->data() + done, chunk, &got, nullptr) || got == 0) {
          ok = false;
          break;
        }
        done += got;
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  CloseHandle(file);
  return ok;
}

// The size a picture is decoded at: the natural size, or when a bound is
// given and the picture exceeds it both ways, the smallest proportional size
// that still covers the bound.
PictureSize CoveringSize(PictureSize natural, int maxWidth, int maxHeight) {
  if (maxWidth <= 0 || maxHeight <= 0 || natural.width <= maxWidth ||
      natural.height <= maxHeight) {
    return natural;
  }
  const std::int64_t w = natural.width, h = natural.height;
  if (std::int64_t{maxWidth} * h >= std::int64_t{maxHeight} * w) {
    return {maxWidth, static_cast<int>((h * maxWidth + w - 1) / w)};
  }
  return {static_cast<int>((w * maxHeight + h - 1) / h), maxHeight};
}

// Gives target the picture of scratch: by exchanging bitmaps when target is
// a DIB surface too, by copying otherwise.
bool Deliver(DibSurface& scratch, Surface& target) {
  if (auto* dib = dynamic_cast<DibSurface*>(&target)) {
    dib->Swap(scratch);
    return true;
  }
  if (!target.Resize(scratch.Width(), scratch.Height())) return false;
  BlockCopy(scratch, 0, 0, scratch.Width(), scratch.Height(), target, 0, 0);
  return true;
}

template <typename T>
struct Releaser {
  T* p = nullptr;
  ~Releaser() {
    if (p) p->Release();
  }
};

int DeviceDpi(int index) {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, index) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// The picture's natural size in pixels: a bitmap's own size; for a
// metafile its HIMETRIC size at the screen's resolution.
bool NaturalSize(IPicture& picture, PictureSize* size) {
  SHORT type = PICTYPE_UNINITIALIZED;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  if (FAILED(picture.get_Type(&type)) || FAILED(picture.get_Width(&hmWidth)) ||
      FAILED(picture.get_Height(&hmHeight))) {
    return false;
  }
  if (type == PICTYPE_BITMAP) {
    OLE_HANDLE handle = 0;
    BITMAP info{};
    if (FAILED(picture.get_Handle(&handle)) ||
        !GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle)), sizeof(info),
                    &info)) {
      return false;
    }
    *size = {static_cast<int>(info.bmWidth), static_cast<int>(info.bmHeight < 0 ? -info.bmHeight
                                                                               : info.bmHeight)};
  } else if (type == PICTYPE_METAFILE || type == PICTYPE_ENHMETAFILE) {
    *size = {MulDiv(hmWidth, DeviceDpi(LOGPIXELSX), 2540),
             MulDiv(hmHeight, DeviceDpi(LOGPIXELSY), 2540)};
  } else {
    return false;
  }
  return size->width > 0 && size->height > 0;
}

// Decodes through the system's picture object and renders it at the
// covering size over black.
bool LoadWithSystem(std::span<const std::uint8_t> bytes, DibSurface& scratch, PictureSize* natural,
                    int maxWidth, int maxHeight) {
  Releaser<IStream> stream{SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()))};
  if (!stream.p) return false;
  Releaser<IPicture> picture;
  if (FAILED(OleLoadPicture(stream.p, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                            reinterpret_cast<void**>(&picture.p))) ||
      !picture.p) {
    return false;
  }
  PictureSize size;
  if (!NaturalSize(*picture.p, &size)) return false;
  const PictureSize out = CoveringSize(size, maxWidth, maxHeight);
  if (!scratch.Resize(out.width, out.height)) return false;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  picture.p->get_Width(&hmWidth);
  picture.p->get_Height(&hmHeight);
  HDC dc = scratch.Dc();
  const int saved = SaveDC(dc);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  // The source rectangle is in HIMETRIC, whose y axis points up: start at
  // the top and go down by the full height.
  const HRESULT drawn = picture.p->Render(dc, 0, 0, out.width, out.height, 0, hmHeight, hmWidth,
                                          -hmHeight, nullptr);
  RestoreDC(dc, saved);
  GdiFlush();
  if (FAILED(drawn)) return false;
  *natural = size;
  return true;
}

// Decodes a JPEG reduced in the DCT, for pictures at least twice the bound.
// False when the decoder does not handle the file; the system gets it then.
bool LoadReducedJpeg(std::span<const std::uint8_t> bytes, DibSurface& scratch,
                     PictureSize* natural, int maxWidth, int maxHeight) {
  JpegHeader header;
  if (!ReadJpegHeader(bytes, &header)) return false;
  const int reduction = ChooseJpegReduction(header.width, header.height, maxWidth, maxHeight);
  if (reduction <= 1) return false;
  if (DecodeJpegReduced(bytes, reduction, scratch) != JpegDecodeStatus::kOk) return false;
  *natural = {header.width, header.height};
  return true;
}

}  // namespace

Win32PictureLoader::~Win32PictureLoader() {
  if (comStarted_) CoUninitialize();
}

bool Win32PictureLoader::EnsureCom() {
  if (!comAvailable_) {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(hr);
    // Another part of the thread chose the other model: COM works anyway.
    comAvailable_ = comStarted_ || hr == RPC_E_CHANGED_MODE;
  }
  return comAvailable_;
}

bool Win32PictureLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                              int maxWidth, int maxHeight) {
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, &bytes)) return false;
  const PictureKind kind = SniffPicture(bytes);
  if (kind == PictureKind::kUnknown || !PictureLooksComplete(kind, bytes)) return false;

  DibSurface scratch;
  PictureSize size;
  bool loaded = kind == PictureKind::kJpeg &&
                LoadReducedJpeg(bytes, scratch, &size, maxWidth, maxHeight);
  if (!loaded && EnsureCom()) {
    loaded = LoadWithSystem(bytes, scratch, &size, maxWidth, maxHeight);
  }
  if (!loaded || !Deliver(scratch, target)) return false;
  if (natural) *natural = size;
  return true;
}

}  // namespace glyph::win32
