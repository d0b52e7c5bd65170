/*
 * Loads picture files into surfaces, using the system's OLE picture object as decoder.
 * Win32PictureLoader opens the path as a byte source and runs the pipeline, which was given the
 * decoder at construction, into a scratch DIB; only a finished picture is passed on to the
 * caller's surface. The decoder wraps the bytes in a stream, has the picture object read them, and
 * renders the result through the DIB's memory DC. COM is started on the first decode that needs it
 * and ended by the decoder's destructor.
 */
#include "platform/win32/win32_pictures.h"

#include <ocidl.h>
#include <olectl.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdint>

#include "base/raster.h"
#include "codec/covering_size.h"
#include "platform/win32/dib_surface.h"

namespace glyph::win32 {
namespace {

// A file opened with the system's own calls, for the portable pipeline.
class Win32FileSource final : public ByteSource {
 public:
  explicit Win32FileSource(const std::u16string& path) : path_(path) {}
  ~Win32FileSource() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }
  Win32FileSource(const Win32FileSource&) = delete;
  Win32FileSource& operator=(const Win32FileSource&) = delete;

  // Must succeed before Size or Read is called, as both use the handle it stores. Sharing
  // everything lets the file open while another program is writing, renaming or deleting it.
  Opened Open() override {
    file_ = CreateFileW(reinterpret_cast<const wchar_t*>(path_.c_str()), GENERIC_READ,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file_ != INVALID_HANDLE_VALUE) return Opened::kOpen;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Opened::kMissing
                                                                          : Opened::kUnreadable;
  }
  std::int64_t Size() override {
    LARGE_INTEGER size{};
    return GetFileSizeEx(file_, &size) ? size.QuadPart : -1;
  }
  std::int64_t Read(std::uint8_t* buffer, std::size_t size) override {
    // One call reads at most 16 MiB, so fewer bytes than asked for is normal and 0 means the end.
    // The limit also protects the narrowing to DWORD: a size of 2^32 would otherwise become 0 and
    // look like the end.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1 << 24));
    DWORD got = 0;
    if (!ReadFile(file_, buffer, chunk, &got, nullptr)) return -1;
    return got;
  }

 private:
  std::u16string path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Gives target the picture of scratch: by exchanging bitmaps when target is
// a DIB surface too, by copying otherwise.
bool Deliver(DibSurface& scratch, Surface& target) {
  if (auto* dib = dynamic_cast<DibSurface*>(&target)) {
    // No pixels are copied. scratch receives the target's old bitmap and frees it when it is
    // destroyed.
    dib->Swap(scratch);
    return true;
  }
  if (!target.Resize(scratch.Width(), scratch.Height())) return false;
  BlockCopy(scratch, 0, 0, scratch.Width(), scratch.Height(), target, 0, 0);
  return true;
}

// Releases a COM pointer on each way out of the scope. It takes no reference of its own, so a copy
// would release the same object twice.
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
  // A bitmap's pixel size is read from its handle, since going through HIMETRIC could round it.
  // Metafiles have no pixels, so they are converted at 2540 units to the inch: a width of 5080 at
  // 96 dpi gives 192.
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
    // Icons and empty picture objects end here.
    return false;
  }
  // A tiny metafile can round to nothing: 10 units at 96 dpi is 0.38 pixel, which becomes 0 and is
  // refused.
  return size->width > 0 && size->height > 0;
}

// Decodes through the system's picture object and renders it at the
// covering size over black.
bool LoadWithSystem(std::span<const std::uint8_t> bytes, DibSurface& scratch, PictureSize* natural,
                    int coverWidth, int coverHeight) {
  // Declared before the picture, so the picture is released first and the stream after it.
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
  const PictureSize out = CoveringSize(size, coverWidth, coverHeight);
  // Resize makes a new zeroed bitmap even when the size stays the same, which gives the black
  // behind parts the picture leaves undrawn.
  if (!scratch.Resize(out.width, out.height)) return false;
  OLE_XSIZE_HIMETRIC hmWidth = 0;
  OLE_YSIZE_HIMETRIC hmHeight = 0;
  // NaturalSize has already seen both calls succeed on this picture, so the results are not
  // checked again.
  picture.p->get_Width(&hmWidth);
  picture.p->get_Height(&hmHeight);
  HDC dc = scratch.Dc();
  // The DC outlives this picture, so its stretch mode and brush origin are put back afterwards.
  // HALFTONE requires the brush origin to be set after it.
  const int saved = SaveDC(dc);
  SetStretchBltMode(dc, HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  // The source rectangle is in HIMETRIC, whose y axis points up: start at
  // the top and go down by the full height.
  const HRESULT drawn = picture.p->Render(dc, 0, 0, out.width, out.height, 0, hmHeight, hmWidth,
                                          -hmHeight, nullptr);
  RestoreDC(dc, saved);
  // GDI may still hold drawing in its batch; the pixels can be read only after this.
  GdiFlush();
  if (FAILED(drawn)) return false;
  *natural = size;
  return true;
}

}  // namespace

SystemPictureDecoder::~SystemPictureDecoder() {
  if (comStarted_) CoUninitialize();
}

// Each successful CoInitializeEx, S_FALSE included, needs one CoUninitialize on the same thread,
// so the decoder must be destroyed on the thread that started COM. RPC_E_CHANGED_MODE adds no
// reference and must not be balanced. After any other failure the next call tries again.
bool SystemPictureDecoder::EnsureCom() {
  if (!comAvailable_) {
    const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(hr);
    // Another part of the thread chose the other model: COM works anyway.
    comAvailable_ = comStarted_ || hr == RPC_E_CHANGED_MODE;
  }
  return comAvailable_;
}

// natural and reason must not be null. A DIB target is drawn into directly, so after a failure it
// may already be empty, black or partly drawn.
bool SystemPictureDecoder::Decode(PictureKind kind, std::span<const std::uint8_t> file,
                                  int coverWidth, int coverHeight, Surface& target,
                                  PictureSize* natural, std::string* reason) {
  if (kind == PictureKind::kPlainMetafile) {
    *reason = "a metafile without a placeable header is not shown";
    return false;
  }
  if (!EnsureCom()) {
    *reason = "the system's picture decoder is not available";
    return false;
  }
  // The system draws into a DIB: the target itself when it is one.
  DibSurface scratch;
  auto* dib = dynamic_cast<DibSurface*>(&target);
  if (!LoadWithSystem(file, dib ? *dib : scratch, natural, coverWidth, coverHeight) ||
      (!dib && !Deliver(scratch, target))) {
    *reason = "not a picture the system can decode";
    return false;
  }
  return true;
}

// Bitmaps stay with the system's decoder, which the saver has always shown
// them with.
Win32PictureLoader::Win32PictureLoader() : pipeline_(decoder_, {.ownBitmapReader = false}) {}

PictureResult Win32PictureLoader::LoadPicture(const std::u16string& path, Surface& target,
                                              int maxWidth, int maxHeight) {
  Win32FileSource source(path);
  DibSurface scratch;
  // Loading into scratch leaves target untouched when the pipeline fails.
  PictureResult result = pipeline_.Load(source, maxWidth, maxHeight, scratch);
  if (result && !Deliver(scratch, target)) {
    result = PictureResult::Failed(PictureFailure::kTooLarge, "no memory for the picture");
  }
  return result;
}

// Drops the failure's kind and reason. natural may be null here, and is written only on success.
bool Win32PictureLoader::Load(const std::u16string& path, Surface& target, PictureSize* natural,
                              int maxWidth, int maxHeight) {
  const PictureResult result = LoadPicture(path, target, maxWidth, maxHeight);
  if (!result) return false;
  if (natural) *natural = result.natural;
  return true;
}

}  // namespace glyph::win32
