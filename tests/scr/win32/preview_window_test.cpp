// The preview window of the Windows host, inside a host window of this
// process, drawing the sample embedded in the program's resources.
#include "scr/win32/preview_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "scr/startup/preview_drawing.h"
#include "codec/jpeg_reduced_decoder.h"
#include "base/memory_surface.h"
#include "platform/win32/dib_surface.h"
#include "platform/win32/win32_pictures.h"
#include "platform/win32/win32_test_support.h"

namespace glyph::win32 {
namespace {

using test::DataPath;
using test::ReadBytes;

HINSTANCE ThisProgram() { return GetModuleHandleW(nullptr); }

// The stored sample as it lies in the source tree.
std::u16string StoredSamplePath() {
  return test::WindowsPathOf(GLYPH_SCR_RESOURCES_DIR "/preview_sample.jpg");
}

// Handles every waiting message of this thread. The preview ends the
// program by posting WM_QUIT; returns whether one came.
bool PumpMessages() {
  bool quit = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return quit;
}

// A visible borderless top-level window of this process, like the preview
// pane of a screen-saver settings page: its outer size is its client size.
class PaneWindow {
 public:
  PaneWindow(int width, int height) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = ThisProgram();
    cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    cls.lpszClassName = L"GlyphTestPane";
    RegisterClassExW(&cls);  // fails harmlessly once it exists
    window_ = CreateWindowExW(WS_EX_TOPMOST, L"GlyphTestPane", L"Pane",
                              WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, width, height,
                              nullptr, nullptr, ThisProgram(), nullptr);
    PumpMessages();
  }
  ~PaneWindow() { Destroy(); }
  PaneWindow(const PaneWindow&) = delete;
  PaneWindow& operator=(const PaneWindow&) = delete;

  HWND Handle() const { return window_; }
  void Destroy() {
    if (window_) DestroyWindow(window_);
    window_ = nullptr;
  }

 private:
  HWND window_ = nullptr;
};

// What the screen shows over the window's client area.
void CaptureClient(HWND window, DibSurface& shot) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  shot.Resize(client.right, client.bottom);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Dc(), 0, 0, client.right, client.bottom, screen, origin.x, origin.y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  shot.Flush();
}

// Counts the pixels of `shown` that differ from the preview's drawing of
// `sample` in a window of the same size: the sample unscaled at (0, 0),
// black wherever the sample does not reach.
int PixelsUnlikeThePreview(const Surface& shown, const Surface& sample) {
  int wrong = 0;
  for (int y = 0; y < shown.Height(); ++y) {
    for (int x = 0; x < shown.Width(); ++x) {
      const bool inSample = x < sample.Width() && y < sample.Height();
      const Pixel expected = inSample ? sample.Row(y)[x] : 0u;
      wrong += (shown.Row(y)[x] & 0x00FFFFFFu) != expected;
    }
  }
  return wrong;
}

bool AllBlack(const Surface& s, int left, int top, int right, int bottom) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if ((s.Row(y)[x] & 0x00FFFFFFu) != 0) return false;
    }
  }
  return true;
}

TEST(PreviewSampleResource, IsTheStoredJpegAndDecodesAsTheSystemDecodesIt) {
  const MemorySurface embedded = LoadPreviewSample(ThisProgram());
  ASSERT_EQ(embedded.Width(), kPreviewSampleWidth);
  ASSERT_EQ(embedded.Height(), kPreviewSampleHeight);

  // The very bytes of the stored file: decoded alike, pixel for pixel.
  const std::vector<std::uint8_t> stored = ReadBytes(StoredSamplePath());
  ASSERT_FALSE(stored.empty()) << "stored sample not found";
  MemorySurface fromFile;
  ASSERT_EQ(DecodeJpegReduced(stored, 1, fromFile), JpegDecodeStatus::kOk);
  EXPECT_EQ(PixelsUnlikeThePreview(embedded, fromFile), 0);

  // The system's decoder, through the picture loader, sees the same
  // picture (two JPEG decoders may differ by rounding, no more).
  Win32PictureLoader loader;
  DibSurface bySystem;
  PictureSize natural;
  ASSERT_TRUE(loader.Load(StoredSamplePath(), bySystem, &natural));
  ASSERT_EQ(natural.width, kPreviewSampleWidth);
  ASSERT_EQ(natural.height, kPreviewSampleHeight);
  ASSERT_EQ(bySystem.Width(), kPreviewSampleWidth);
  ASSERT_EQ(bySystem.Height(), kPreviewSampleHeight);
  long long difference = 0;
  int largest = 0;
  for (int y = 0; y < kPreviewSampleHeight; ++y) {
    for (int x = 0; x < kPreviewSampleWidth; ++x) {
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(static_cast<int>(embedded.Row(y)[x] >> shift & 0xFF) -
                               static_cast<int>(bySystem.Row(y)[x] >> shift & 0xFF));
        difference += d;
        largest = std::max(largest, d);
      }
    }
  }
  const double mean =
      static_cast<double>(difference) / (kPreviewSampleWidth * kPreviewSampleHeight * 3);
  EXPECT_LT(mean, 0.5);
  EXPECT_LT(largest, 8);
}

TEST(PreviewWindow, DrawsTheSampleUnscaledOnBlackAsLargeAsItsPane) {
  const MemorySurface sample = LoadPreviewSample(ThisProgram());
  ASSERT_EQ(sample.Width(), kPreviewSampleWidth);
  struct Case {
    int width, height;
  };
  for (const Case& c : {Case{152, 112}, Case{200, 150}, Case{100, 80}}) {
    const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height);
    PaneWindow pane(c.width, c.height);
    ASSERT_TRUE(pane.Handle()) << label;
    PreviewWindow preview(ThisProgram());
    ASSERT_TRUE(preview.Start(pane.Handle())) << label;

    // A child at (0, 0), as large as the pane.
    EXPECT_EQ(GetParent(preview.Handle()), pane.Handle()) << label;
    EXPECT_TRUE(GetWindowLongPtrW(preview.Handle(), GWL_STYLE) & WS_CHILD) << label;
    RECT inPane{};
    GetWindowRect(preview.Handle(), &inPane);
    MapWindowPoints(nullptr, pane.Handle(), reinterpret_cast<POINT*>(&inPane), 2);
    EXPECT_EQ(inPane.left, 0) << label;
    EXPECT_EQ(inPane.top, 0) << label;
    EXPECT_EQ(inPane.right, c.width) << label;
    EXPECT_EQ(inPane.bottom, c.height) << label;

    // Its picture, a DIB section of the pane's size.
    const Surface& image = preview.Image();
    ASSERT_EQ(image.Width(), c.width) << label;
    ASSERT_EQ(image.Height(), c.height) << label;
    EXPECT_EQ(PixelsUnlikeThePreview(image, sample), 0) << label;
    const int right = c.width - kPreviewSampleWidth;     // 48 in a 200 x 150 pane
    const int bottom = c.height - kPreviewSampleHeight;  // 38
    if (right > 0) {
      EXPECT_TRUE(AllBlack(image, kPreviewSampleWidth, 0, c.width, c.height)) << label;
    }
    if (bottom > 0) {
      EXPECT_TRUE(AllBlack(image, 0, kPreviewSampleHeight, c.width, c.height)) << label;
    }

    // And what the screen shows in the pane, once painted.
    int wrong = -1;
    DibSurface shown;
    for (const ULONGLONG deadline = GetTickCount64() + 10000;
         wrong != 0 && GetTickCount64() < deadline;) {
      PumpMessages();
      CaptureClient(pane.Handle(), shown);
      wrong = PixelsUnlikeThePreview(shown, sample);
      if (wrong != 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    EXPECT_EQ(wrong, 0) << label << ": pixels on the screen unlike the preview";

    // Without its pane the preview ends the program.
    pane.Destroy();
    EXPECT_TRUE(PumpMessages()) << label << ": no end when the pane went";
  }
}

}  // namespace
}  // namespace glyph::win32
