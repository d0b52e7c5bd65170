// Test pictures: pixels in memory and picture files of every kind the
// program reads.
#include <olectl.h>
#include <wincodec.h>

#include <unordered_set>

#include "driver/internal.h"

namespace glyph::e2e {

// Compares whole 32-bit values; a picture without pixels gives 0.
size_t Pixels::DistinctColours() const {
  return std::unordered_set<std::uint32_t>(data.begin(), data.end()).size();
}

bool Pixels::SaveBmp(const std::u16string& path) const { return WriteBmp(path, *this); }

Pixels SolidPicture(int width, int height, std::uint32_t colour) {
  return Pixels{width, height,
                std::vector<std::uint32_t>(static_cast<size_t>(width) * height, colour)};
}

// Runs from black at the left to white at the right, the same in each row. Width 5 gives 0, 63,
// 127, 191 and 255; a single column is black, which avoids dividing by zero.
Pixels GreyRamp(int width, int height) {
  Pixels pixels = SolidPicture(width, height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int grey = width > 1 ? x * 255 / (width - 1) : 0;
      pixels.data[static_cast<size_t>(y) * width + x] = Rgb(grey, grey, grey);
    }
  }
  return pixels;
}

namespace {

// Low byte first, whatever the machine's own order: 0x1234 becomes 34 12. Bits above the sixteenth
// are dropped.
void Put16(std::string& bytes, unsigned value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, unsigned value) {
  Put16(bytes, value & 0xFFFF);
  Put16(bytes, value >> 16);
}

// Rows bottom to top, three bytes per pixel in the order blue, green, red,
// each row padded to four bytes: the layout of a 24-bit BMP and of WIC's
// 24bppBGR when flipped.
std::string BgrRows(const Pixels& pixels, bool bottomUp) {
  // Rounds up to a multiple of four: 5 pixels take 15 bytes, so the stride is 16 and the last byte
  // stays zero.
  const int stride = (pixels.width * 3 + 3) & ~3;
  std::string rows(static_cast<size_t>(stride) * pixels.height, '\0');
  for (int y = 0; y < pixels.height; ++y) {
    int row = bottomUp ? pixels.height - 1 - y : y;
    char* out = rows.data() + static_cast<size_t>(row) * stride;
    for (int x = 0; x < pixels.width; ++x) {
      std::uint32_t c = pixels.At(x, y);
      *out++ = static_cast<char>(BlueOf(c));
      *out++ = static_cast<char>(GreenOf(c));
      *out++ = static_cast<char>(RedOf(c));
    }
  }
  return rows;
}

}  // namespace

bool WriteBmp(const std::u16string& path, const Pixels& pixels) {
  std::string rows = BgrRows(pixels, true);
  std::string bytes = "BM";
  // The whole file size: file header, info header and rows. A 2 x 2 picture has a stride of 8, so
  // 16 bytes of rows and 70 in all.
  Put32(bytes, 14 + 40 + static_cast<unsigned>(rows.size()));
  Put32(bytes, 0);
  // Where the pixels begin, directly after the two headers, as a 24-bit picture has no colour
  // table.
  Put32(bytes, 14 + 40);
  Put32(bytes, 40);  // BITMAPINFOHEADER
  Put32(bytes, static_cast<unsigned>(pixels.width));
  // A positive height declares the rows bottom-up, which must agree with the true passed to
  // BgrRows.
  Put32(bytes, static_cast<unsigned>(pixels.height));
  Put16(bytes, 1);
  Put16(bytes, 24);
  Put32(bytes, 0);  // BI_RGB
  Put32(bytes, static_cast<unsigned>(rows.size()));
  Put32(bytes, 3780);  // 96 dots per inch
  Put32(bytes, 3780);
  Put32(bytes, 0);
  Put32(bytes, 0);
  return WriteFileBytes(path, bytes + rows);
}

namespace {

// Releases a COM interface at the end of a scope.
template <class T>
struct ComRef {
  // Owns one reference. A copy would release the same interface a second time, so pass the raw
  // pointer on instead.
  T* p = nullptr;
  ~ComRef() {
    if (p) p->Release();
  }
  // Lets &ref serve as a COM output argument. Use it only while p is null, since a pointer already
  // held would be overwritten without a release.
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

// Frames of a GIF hold palette indices: a 6 x 6 x 6 colour cube and 40 greys.
std::vector<WICColor> GifPalette() {
  // The cube gives 216 entries in steps of 51, from 0 to 255, and the greys bring the total to
  // 256, the most that an 8-bit index can address.
  std::vector<WICColor> palette;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette.push_back(0xFF000000u | (r * 51u << 16) | (g * 51u << 8) | (b * 51u));
  for (int i = 0; i < 40; ++i) {
    unsigned grey = static_cast<unsigned>(i * 255 / 39);
    palette.push_back(0xFF000000u | (grey << 16) | (grey << 8) | grey);
  }
  return palette;
}

// Takes the smallest squared distance in red, green and blue, and the lower index on a tie. Grey
// 100 is 12 away from both cube grey 102 (index 86) and ramp grey 98 (index 231), so 86 wins.
BYTE NearestIndex(const std::vector<WICColor>& palette, std::uint32_t colour) {
  int best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    int dr = static_cast<int>((palette[i] >> 16) & 0xFF) - RedOf(colour);
    int dg = static_cast<int>((palette[i] >> 8) & 0xFF) - GreenOf(colour);
    int db = static_cast<int>(palette[i] & 0xFF) - BlueOf(colour);
    long distance = long{dr} * dr + long{dg} * dg + long{db} * db;
    if (bestDistance < 0 || distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return static_cast<BYTE>(best);
}

bool WriteWithWic(const std::u16string& path, const Pixels& pixels, const GUID& container) {
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool ok = false;
  {
    // The inner block releases these interfaces before CoUninitialize runs below, and closes the
    // file before its existence is checked.
    ComRef<IWICImagingFactory> factory;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    ComRef<IPropertyBag2> options;
    ComRef<IWICPalette> palette;
    const bool gif = IsEqualGUID(container, GUID_ContainerFormatGif);
    // The chain stops at the first failure, so a step uses an interface only after the call that
    // fills it has succeeded.
    ok = SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
         SUCCEEDED(factory->CreateStream(&stream)) &&
         SUCCEEDED(stream->InitializeFromFilename(detail::Wide(path), GENERIC_WRITE)) &&
         SUCCEEDED(factory->CreateEncoder(container, nullptr, &encoder)) &&
         SUCCEEDED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)) &&
         SUCCEEDED(encoder->CreateNewFrame(&frame, &options)) &&
         SUCCEEDED(frame->Initialize(options.p)) &&
         SUCCEEDED(
             frame->SetSize(static_cast<UINT>(pixels.width), static_cast<UINT>(pixels.height)));
    if (ok && gif) {
      std::vector<WICColor> colours = GifPalette();
      // SetPixelFormat may replace this with another format that the encoder supports. The
      // comparison after it rejects that, since the buffer is laid out for exactly this one.
      WICPixelFormatGUID format = GUID_WICPixelFormat8bppIndexed;
      ok =
          SUCCEEDED(factory->CreatePalette(&palette)) &&
          SUCCEEDED(palette->InitializeCustom(colours.data(), static_cast<UINT>(colours.size()))) &&
          SUCCEEDED(frame->SetPixelFormat(&format)) &&
          IsEqualGUID(format, GUID_WICPixelFormat8bppIndexed) &&
          SUCCEEDED(frame->SetPalette(palette.p));
      // One byte per pixel, padded to four: width 5 gives a stride of 8.
      const UINT stride = (static_cast<UINT>(pixels.width) + 3) & ~3u;
      std::vector<BYTE> indices(static_cast<size_t>(stride) * pixels.height, 0);
      for (int y = 0; ok && y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
          indices[static_cast<size_t>(y) * stride + x] = NearestIndex(colours, pixels.At(x, y));
      ok = ok && SUCCEEDED(frame->WritePixels(static_cast<UINT>(pixels.height), stride,
                                              static_cast<UINT>(indices.size()), indices.data()));
    } else if (ok) {
      WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
      // WritePixels takes the top row first, unlike the BMP file.
      std::string rows = BgrRows(pixels, false);
      const UINT stride = (static_cast<UINT>(pixels.width) * 3 + 3) & ~3u;
      ok = SUCCEEDED(frame->SetPixelFormat(&format)) &&
           IsEqualGUID(format, GUID_WICPixelFormat24bppBGR) &&
           SUCCEEDED(frame->WritePixels(static_cast<UINT>(pixels.height), stride,
                                        static_cast<UINT>(rows.size()),
                                        reinterpret_cast<BYTE*>(rows.data())));
    }
    // The frame has to be committed before the encoder that contains it.
    ok = ok && SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
  }
  // Only a successful CoInitializeEx may be balanced. It fails if the thread already uses the
  // other threading model, and COM then stays usable without a matching uninitialise.
  if (SUCCEEDED(init)) CoUninitialize();
  return ok && FileExists(path);
}

}  // namespace

bool WriteJpeg(const std::u16string& path, const Pixels& pixels) {
  return WriteWithWic(path, pixels, GUID_ContainerFormatJpeg);
}

bool WriteGif(const std::u16string& path, const Pixels& pixels) {
  return WriteWithWic(path, pixels, GUID_ContainerFormatGif);
}

// Records a filled rectangle with a black one over its middle half, then puts a placeable header
// in front of the records.
bool WriteWmf(const std::u16string& path, int width, int height, std::uint32_t colour) {
  HDC recorder = CreateMetaFileW(nullptr);
  if (!recorder) return false;
  SetWindowOrgEx(recorder, 0, 0, nullptr);
  SetWindowExtEx(recorder, width, height, nullptr);
  HBRUSH fill = CreateSolidBrush(colour);
  HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
  RECT whole{0, 0, width, height};
  // For 100 x 80 this runs from (25, 20) to (75, 60). It must be drawn after the whole area, which
  // would otherwise cover it.
  RECT middle{width / 4, height / 4, width * 3 / 4, height * 3 / 4};
  FillRect(recorder, &whole, fill);
  FillRect(recorder, &middle, black);
  HMETAFILE metafile = CloseMetaFile(recorder);
  DeleteObject(fill);
  DeleteObject(black);
  if (!metafile) return false;
  // The first call, without a buffer, returns only the size; the second copies the records.
  UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
  std::string records(size, '\0');
  GetMetaFileBitsEx(metafile, size, records.data());
  DeleteMetaFile(metafile);

  // The placeable header gives the picture its size: the bounds in metafile
  // units at 96 units per inch, so one unit is one pixel.
  std::string header;
  Put32(header, 0x9AC6CDD7u);
  Put16(header, 0);
  Put16(header, 0);
  Put16(header, 0);
  Put16(header, static_cast<unsigned>(width));
  Put16(header, static_cast<unsigned>(height));
  Put16(header, 96);
  Put32(header, 0);
  // XOR of the ten 16-bit words written so far, so it has to be computed after the other fields.
  // For 100 x 80 it is 0x5745. The casts to unsigned char keep bytes from 0x80 upwards from being
  // sign-extended into the high bits.
  unsigned checksum = 0;
  for (size_t i = 0; i < header.size(); i += 2) {
    checksum ^=
        static_cast<unsigned char>(header[i]) | (static_cast<unsigned char>(header[i + 1]) << 8);
  }
  Put16(header, checksum);
  return WriteFileBytes(path, header + records);
}

// Returns the paths in the order given but leaves out files that could not be written, so the
// result can be shorter than the input.
std::vector<std::u16string> MakePictureFolder(const std::u16string& folder,
                                              const std::vector<PictureFile>& files) {
  MakeFolder(folder);
  std::vector<std::u16string> paths;
  for (const PictureFile& file : files) {
    std::u16string path = folder + u"\\" + file.name;
    std::u16string extension = path.substr(path.find_last_of(u'.') + 1);
    // Lowers ASCII letters only, so that "JPG" and "jpg" choose the same writer.
    for (char16_t& c : extension) c = static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 32 : c);
    // An extension other than these three is written as BMP. The WMF case uses just the size and
    // the top left pixel, and checks for an empty picture before reading that pixel.
    bool written = extension == u"jpg"   ? WriteJpeg(path, file.pixels)
                   : extension == u"gif" ? WriteGif(path, file.pixels)
                   : extension == u"wmf" ? WriteWmf(path, file.pixels.width, file.pixels.height,
                                                    file.pixels.Empty() ? 0 : file.pixels.At(0, 0))
                                         : WriteBmp(path, file.pixels);
    if (written) paths.push_back(path);
  }
  return paths;
}

// Draws the loaded picture into a 32-bit bitmap and copies the pixels out. The result stays empty
// if loading, measuring or drawing fails, or if a side comes out as zero.
std::optional<Pixels> ReadPicture(const std::u16string& path) {
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  std::optional<Pixels> result;
  {
    ComRef<IPicture> picture;
    // OleLoadPicturePath takes a pointer to non-const text, hence the copy.
    std::wstring name = detail::WideCopy(path);
    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    if (SUCCEEDED(OleLoadPicturePath(name.data(), nullptr, 0, 0, IID_IPicture,
                                     reinterpret_cast<void**>(&picture))) &&
        SUCCEEDED(picture->get_Width(&himetricWidth)) &&
        SUCCEEDED(picture->get_Height(&himetricHeight))) {
      // HIMETRIC is 1/100 mm; at 96 dots per inch one pixel is 2540/96.
      const int width = MulDiv(himetricWidth, 96, 2540);
      // MulDiv rounds to the nearest pixel: 2646 HIMETRIC units give 100.
      const int height = MulDiv(himetricHeight, 96, 2540);
      Pixels pixels = SolidPicture(width, height, 0);
      HDC screen = GetDC(nullptr);
      HDC memory = CreateCompatibleDC(screen);
      BITMAPINFO info{};
      // The negative height makes the rows run top-down, the order of Pixels, and 32-bit rows need
      // no padding, so one index serves both buffers below.
      info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      void* bits = nullptr;
      HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
      if (bitmap && bits && width > 0 && height > 0) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        // Render takes the source rectangle bottom-up in HIMETRIC.
        if (SUCCEEDED(picture->Render(memory, 0, 0, width, height, 0, himetricHeight, himetricWidth,
                                      -himetricHeight, nullptr))) {
          // GDI may still hold drawing calls in a batch; they must be finished before the bitmap
          // memory is read directly.
          GdiFlush();
          const auto* source = static_cast<const std::uint32_t*>(bits);
          for (size_t i = 0; i < pixels.data.size(); ++i) {
            std::uint32_t bgra = source[i];
            // The bitmap keeps blue in the low byte, so 0x00FF8000 is passed on as 255, 128, 0.
            pixels.data[i] = Rgb((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
          }
          result = std::move(pixels);
        }
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(memory, old);
      }
      if (bitmap) DeleteObject(bitmap);
      DeleteDC(memory);
      ReleaseDC(nullptr, screen);
    }
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}

}  // namespace glyph::e2e
