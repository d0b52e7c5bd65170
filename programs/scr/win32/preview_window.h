#pragma once
#include <windows.h>

#include <memory>

#include "base/memory_surface.h"
#include "platform/win32/dib_surface.h"
#include "scr/win32/window_routing.h"

namespace glyph::win32 {

// The preview "Glyphorama_R" (caption "Preview Window"): a child of the
// host's preview pane at (0, 0), as large as the pane's client area, black
// with the stored sample picture unscaled in its top-left corner.
//
// The pane belongs to another program. When that program destroys the
// pane, the preview is destroyed with it; when the program ends without
// destroying it, the preview vanishes without a word. So besides its own
// WM_DESTROY the preview watches the pane with a thread timer (window timers
// die with the pane) and tells the message loop to end as soon as either
// window is gone.
class PreviewWindow final : public WindowHandler {
 public:
  explicit PreviewWindow(HINSTANCE instance);
  ~PreviewWindow() override;
  PreviewWindow(const PreviewWindow&) = delete;
  PreviewWindow& operator=(const PreviewWindow&) = delete;

  // Creates the preview inside host and shows it. False when host is no
  // window or the preview could not be made; nothing is left open.
  bool Start(HWND host);

  // The thread timer that watches the windows: the message loop hands every
  // WM_TIMER without a window to it.
  void OnThreadTimer(UINT_PTR timer);

  HWND Handle() const { return window_; }
  const Surface& Image() const { return image_; }

  LRESULT OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  static constexpr wchar_t kClassName[] = L"GlyphoramaPreview";
  static constexpr UINT kWatchIntervalMs = 100;

 private:
  void Compose(int width, int height);
  void End();

  HINSTANCE instance_;
  HWND host_ = nullptr;
  HWND window_ = nullptr;
  UINT_PTR watchTimer_ = 0;
  bool ended_ = false;
  MemorySurface sample_;
  DibSurface image_;
};

// The stored sample picture, decoded from the program's resources; an
// empty surface when it cannot be had.
MemorySurface LoadPreviewSample(HINSTANCE instance);

}  // namespace glyph::win32
