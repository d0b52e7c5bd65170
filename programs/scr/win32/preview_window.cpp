/*
 * Shows the sample picture inside a window that belongs to another program. The sample is decoded
 * once at construction, composed into an image of the pane's size by Start and again on each
 * WM_SIZE, and painted from that image. Start also sets a timer that checks whether both windows
 * still exist. The timer check and WM_DESTROY both lead to End, which asks the message loop to
 * quit.
 */
#include "scr/win32/preview_window.h"

#include <cstdint>
#include <span>

#include "scr/startup/app_texts.h"
#include "scr/startup/preview_drawing.h"
#include "codec/jpeg_reduced_decoder.h"
#include "scr/resources/saver_ids.h"

namespace glyph::win32 {

MemorySurface LoadPreviewSample(HINSTANCE instance) {
  MemorySurface sample;
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_GLYPH_PREVIEW_SAMPLE),
                              reinterpret_cast<LPCWSTR>(RT_RCDATA));
  if (!found) return sample;
  HGLOBAL loaded = LoadResource(instance, found);
  // Resource memory stays valid while its module is loaded and needs no release, so the early
  // returns leave nothing behind.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(instance, found);
  if (!bytes || size == 0) return sample;
  const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(bytes), size);
  // After a failed decode the surface is emptied, so that callers see no partly decoded picture.
  if (DecodeJpegReduced(data, 1, sample) != JpegDecodeStatus::kOk) sample.Resize(0, 0);
  return sample;
}

PreviewWindow::PreviewWindow(HINSTANCE instance)
    : instance_(instance), sample_(LoadPreviewSample(instance)) {}

PreviewWindow::~PreviewWindow() {
  // The timer belongs to the thread and not to the window, so destroying the window would not stop
  // it.
  if (watchTimer_) KillTimer(nullptr, watchTimer_);
  ended_ = true;  // a destruction from here ends nothing more
  if (window_) DestroyWindow(window_);
}

bool PreviewWindow::Start(HWND host) {
  if (!host || !IsWindow(host)) return false;
  if (!RegisterHandlerClass(instance_, kClassName)) return false;
  host_ = host;
  // Made as a hidden top-level window, then adopted by the host's window.
  window_ = CreateHandledWindow(instance_, WS_EX_TOOLWINDOW, kClassName, kPreviewCaption,
                                WS_POPUP, 0, 0, 0, 0, nullptr, this);
  if (!window_) return false;
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  // SetParent changes neither WS_POPUP nor WS_CHILD, so the styles are switched by hand before it
  // is called.
  SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
  SetParent(window_, host);
  RECT client{};
  GetClientRect(host, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  Compose(width, height);
  SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOWNA);
  // With no window given, the system picks the timer's id; it is kept to recognise the messages
  // and to kill the timer.
  watchTimer_ = SetTimer(nullptr, 0, kWatchIntervalMs, nullptr);
  return true;
}

void PreviewWindow::Compose(int width, int height) {
  if (!image_.Resize(width, height)) return;
  DrawPreview(sample_, image_);
}

void PreviewWindow::OnThreadTimer(UINT_PTR timer) {
  // A WM_TIMER already queued when the timer is killed can still arrive, and is ignored here.
  if (timer != watchTimer_ || ended_) return;
  if (!IsWindow(host_) || !window_ || !IsWindow(window_)) End();
}

void PreviewWindow::End() {
  // The pane's end can be noticed by both the timer and WM_DESTROY; the flag lets only the first
  // post the quit message.
  if (ended_) return;
  ended_ = true;
  if (watchTimer_) KillTimer(nullptr, watchTimer_);
  watchTimer_ = 0;
  PostQuitMessage(0);
}

LRESULT PreviewWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintFromDc(window, image_.Dc());
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:
      Compose(LOWORD(lParam), HIWORD(lParam));
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_DESTROY:
      End();
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace glyph::win32
