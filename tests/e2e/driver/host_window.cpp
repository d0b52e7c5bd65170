// Host windows for the preview: one served by a thread of this program, and
// one in a helper process that a test can end abruptly.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "driver/internal.h"

namespace glyph::e2e {

namespace {
constexpr wchar_t kHostClass[] = L"GlyphE2EHostWindow";
// DestroyWindow works only on the thread that created the window, so another thread posts this
// message and the window's own thread carries out the destruction.
constexpr UINT kDestroyRequest = WM_APP + 1;

bool IsInputMessage(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}
}  // namespace

// Shared by the window's thread and the callers. The mutex guards hwnd, ready, gone and received,
// and each change to them is followed by a notify on changed. The brush needs no lock: it is made
// before the thread starts and deleted after the thread is joined.
struct HostWindow::State {
  std::thread thread;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  HWND hwnd = nullptr;
  // Set once creation has been tried, even if it failed and hwnd stayed null; otherwise the
  // constructor would wait forever.
  bool ready = false;
  // Set when the message loop has ended, or straight after a failed creation that had no loop.
  bool gone = false;
  std::vector<Received> received;
  HBRUSH background = nullptr;
};

namespace {

LRESULT CALLBACK HostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // Keeps the pointer given to CreateWindowExW with the window. Messages that arrive before this
    // see a null state, and so do those of the helper process, which passes none.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<HostWindow::State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Recording does not consume the message; it still goes through the switch below.
  if (state && IsInputMessage(message)) {
    std::lock_guard lock(state->mutex);
    state->received.push_back({message, wParam, lParam});
    state->changed.notify_all();
  }
  switch (message) {
    case WM_ERASEBKGND: {
      if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
      RECT client;
      GetClientRect(hwnd, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, state->background);
      // A nonzero result tells the system that the background is done, so the class brush is not
      // used over it.
      return 1;
    }
    case WM_MOUSEACTIVATE:
      // Activates the window and keeps the click, so the button message still arrives and is
      // recorded.
      return MA_ACTIVATE;
    case kDestroyRequest:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

void RegisterHostClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = HostProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = kHostClass;
  RegisterClassW(&windowClass);  // fails harmlessly when already registered
}

// Call this on the thread that will pump the messages, since a window belongs to its creating
// thread. A popup has no frame, so width and height are also the client size; WS_CLIPCHILDREN
// keeps the background from painting over a child window.
HWND CreateHost(int width, int height, const std::wstring& caption, int x, int y,
                HostWindow::State* state) {
  RegisterHostClass();
  HWND hwnd = CreateWindowExW(0, kHostClass, caption.c_str(), WS_POPUP | WS_CLIPCHILDREN, x, y,
                              width, height, nullptr, nullptr, GetModuleHandleW(nullptr), state);
  if (hwnd) {
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

void PumpUntilQuit() {
  MSG msg;
  // GetMessageW gives 0 for WM_QUIT and -1 on an error, so the comparison with 0 ends the loop in
  // both cases.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

HostWindow::HostWindow(int width, int height, std::u16string_view caption, int x, int y,
                       std::uint32_t colour)
    : state_(new State) {
  state_->background = CreateSolidBrush(colour);
  std::wstring title = detail::WideCopy(caption);
  state_->thread = std::thread([this, width, height, title, x, y] {
    // The mutex is not held here, because creating and showing the window runs HostProcedure,
    // which may lock it itself.
    HWND hwnd = CreateHost(width, height, title, x, y, state_);
    {
      std::lock_guard lock(state_->mutex);
      state_->hwnd = hwnd;
      state_->ready = true;
      state_->changed.notify_all();
    }
    if (hwnd) PumpUntilQuit();
    std::lock_guard lock(state_->mutex);
    state_->gone = true;
    state_->changed.notify_all();
  });
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->ready; });
}

// The order matters: the thread uses the state and the brush until it ends, so both are freed only
// after the join.
HostWindow::~HostWindow() {
  Destroy();
  if (state_->thread.joinable()) state_->thread.join();
  DeleteObject(state_->background);
  delete state_;
}

Window HostWindow::Handle() const {
  std::lock_guard lock(state_->mutex);
  // The system may reuse the handle value of a destroyed window, so an empty Window is returned
  // once the loop has ended.
  return state_->gone ? Window{} : detail::FromHwnd(state_->hwnd);
}

// Returns only after the loop has ended; a repeated call returns at once. Calling it on the
// window's own thread would wait for itself.
void HostWindow::Destroy() {
  HWND hwnd;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->gone || !state_->hwnd) return;
    hwnd = state_->hwnd;
  }
  PostMessageW(hwnd, kDestroyRequest, 0, 0);
  std::unique_lock lock(state_->mutex);
  state_->changed.wait(lock, [this] { return state_->gone; });
}

std::vector<HostWindow::Received> HostWindow::ReceivedMessages() const {
  std::lock_guard lock(state_->mutex);
  return state_->received;
}

// Searches everything recorded since creation, so a message that came before the call counts at
// once. Only keyboard and mouse messages are recorded; another number runs into the bound and
// gives false.
bool HostWindow::WaitForMessage(unsigned message, Duration bound) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, bound, [&] {
    for (const Received& r : state_->received) {
      if (r.message == message) return true;
    }
    return false;
  });
}

// ------------------------------------------------------ the helper process --

namespace {
constexpr wchar_t kHelperSwitch[] = L"--glyph-host-window";
}  // namespace

HostProcess::HostProcess(int width, int height) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::u16string scratch = RigEnvironment().runDir;
  wchar_t handleName[MAX_PATH];
  if (scratch.empty() || !GetTempFileNameW(detail::Wide(scratch), L"hst", 0, handleName)) return;
  std::u16string handleFile = detail::FromWide(handleName);
  // GetTempFileNameW has created an empty file to reserve the name. It must go, because the
  // appearance of the file is the signal that the handle is ready.
  RemoveFile(handleFile);

  std::u16string arguments = detail::FromWide(kHelperSwitch) + u" " +
                             FromUtf8(std::to_string(width)) + u" " +
                             FromUtf8(std::to_string(height)) + u" \"" + handleFile + u"\"";
  process_ = Process::Start(detail::FromWide(self), arguments, scratch);
  std::optional<std::string> text;
  // Watching the process as well ends the wait early when the helper exits without writing a
  // handle.
  WaitUntil(
      [&] { return (text = ReadFileBytes(handleFile)).has_value() || !process_.IsRunning(); });
  if (text) window_ = Window{static_cast<std::uintptr_t>(std::stoull(*text))};
}

// True means that this process was the helper and should now exit; false means that the tests
// should run. The five arguments are the program, the switch, the width, the height and the handle
// file.
bool RunHelperModeIfAsked(int argc, wchar_t** argv) {
  if (argc < 5 || std::wstring_view(argv[1]) != kHelperSwitch) return false;
  int width = _wtoi(argv[2]);
  int height = _wtoi(argv[3]);
  HWND hwnd = CreateHost(width, height, L"Glyph host process", 40, 40, nullptr);
  if (!hwnd) return true;
  // Written under another name and renamed, so the test never reads half.
  std::u16string handleFile = detail::FromWide(argv[4]);
  std::u16string partial = handleFile + u".new";
  WriteFileBytes(partial, std::to_string(reinterpret_cast<std::uintptr_t>(hwnd)));
  MoveFileExW(detail::Wide(partial), detail::Wide(handleFile), MOVEFILE_REPLACE_EXISTING);
  PumpUntilQuit();
  return true;
}

}  // namespace glyph::e2e
