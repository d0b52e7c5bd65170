// Keyboard and mouse input, as hardware input and as posted messages.
#include <cstdio>
#include <cstdlib>

#include "driver/internal.h"

namespace glyph::e2e {

using detail::ToHwnd;

namespace {

void SendKeyEvent(unsigned short virtualKey, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

// Absolute coordinates run from 0 to 65535 over the screen; Wine maps them
// back as value * width / 65536, so round up to land on the exact pixel.
LONG Normalised(int pixel, int extent) {
  return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + extent - 1) / extent);
}

void SendMouseEvent(DWORD flags, int x, int y) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = Normalised(x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = Normalised(y, GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &input, sizeof input);
}

struct ButtonFlags {
  DWORD down, up;
  UINT downMessage, upMessage;
  WPARAM keyState;
};

ButtonFlags FlagsOf(MouseButton button) {
  switch (button) {
    case MouseButton::kRight:
      return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    case MouseButton::kMiddle:
      return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, WM_MBUTTONDOWN, WM_MBUTTONUP,
              MK_MBUTTON};
    case MouseButton::kLeft:
      break;
  }
  return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
}

}  // namespace

void PressKey(unsigned short virtualKey) {
  SendKeyEvent(virtualKey, false);
  SendKeyEvent(virtualKey, true);
}

void PressKey(VirtualKey key) { PressKey(static_cast<unsigned short>(key)); }

namespace {

int XButtonOf(MouseButton button) {
  switch (button) {
    case MouseButton::kMiddle:
      return 2;
    case MouseButton::kRight:
      return 3;
    case MouseButton::kLeft:
      break;
  }
  return 1;
}

// The pointer moves through the X server, as a real mouse does: Wine then
// derives every mouse message from X events, in order. Injected moves
// (SendInput) race with the X events of a window that has just appeared
// under the pointer, and Wine can lose the injected position.
bool XPointer(std::vector<std::string> words) {
  words.insert(words.begin(), {"xdotool", "mousemove"});
  return RunUnixCommand(words) == 0;
}

}  // namespace

void MoveMouseTo(int x, int y) {
  if (!XPointer({std::to_string(x), std::to_string(y)})) {
    SendMouseEvent(MOUSEEVENTF_MOVE, x, y);
  }
}

void ClickMouse(MouseButton button, int x, int y) {
  // mousedown and mouseup rather than click, which waits 100 ms after.
  const std::string xButton = std::to_string(XButtonOf(button));
  if (XPointer({std::to_string(x), std::to_string(y), "mousedown", xButton, "mouseup", xButton})) {
    return;
  }
  // Each event carries the position itself: a button event without one
  // takes wherever Wine last saw the pointer, which can lag behind a move.
  ButtonFlags flags = FlagsOf(button);
  SendMouseEvent(MOUSEEVENTF_MOVE, x, y);
  SendMouseEvent(MOUSEEVENTF_MOVE | flags.down, x, y);
  SendMouseEvent(MOUSEEVENTF_MOVE | flags.up, x, y);
}

bool FocusWindow(Window window) {
  HWND hwnd = ToHwnd(window);
  SetForegroundWindow(hwnd);
  return WaitUntil([&] { return GetForegroundWindow() == hwnd; }, Duration{3000});
}

std::optional<bool> CursorShowing() {
  CURSORINFO info{};
  info.cbSize = sizeof info;
  if (!GetCursorInfo(&info)) return std::nullopt;
  return (info.flags & CURSOR_SHOWING) != 0;
}

bool PostKey(Window window, VirtualKey key) {
  UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16);
  LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
  return PostMessageW(ToHwnd(window), WM_KEYDOWN, static_cast<WPARAM>(key), down) &&
         PostMessageW(ToHwnd(window), WM_KEYUP, static_cast<WPARAM>(key), up);
}

bool PostClick(Window window, int clientX, int clientY, MouseButton button) {
  ButtonFlags flags = FlagsOf(button);
  LPARAM at = MAKELPARAM(clientX, clientY);
  return PostMessageW(ToHwnd(window), flags.downMessage, flags.keyState, at) &&
         PostMessageW(ToHwnd(window), flags.upMessage, 0, at);
}

namespace {

// Wine's own way to start a Unix program (what its web-browser launcher uses).
using SpawnFunction = LONG(__cdecl*)(char* const argv[], int wait);

SpawnFunction UnixSpawn() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll ? reinterpret_cast<SpawnFunction>(
                     reinterpret_cast<void*>(GetProcAddress(ntdll, "__wine_unix_spawnvp")))
               : nullptr;
}

}  // namespace

std::string UnixPathOf(const std::u16string& windowsPath) {
  // Wine's own mapping, exported by its kernel32; the result is allocated
  // on the process heap.
  using Mapper = char*(__cdecl*)(const wchar_t*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  auto map = kernel ? reinterpret_cast<Mapper>(reinterpret_cast<void*>(
                          GetProcAddress(kernel, "wine_get_unix_file_name")))
                    : nullptr;
  if (!map) return {};
  char* unix = map(detail::Wide(windowsPath));
  if (!unix) return {};
  std::string path = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return path;
}

std::optional<int> RunUnixCommand(const std::vector<std::string>& argv, Duration bound) {
  SpawnFunction spawn = UnixSpawn();
  const RigPaths rig = RigEnvironment();
  if (!spawn || argv.empty() || rig.runDir.empty() || rig.runDirUnix.empty()) return std::nullopt;
  wchar_t statusName[MAX_PATH];
  if (!GetTempFileNameW(detail::Wide(rig.runDir), L"cmd", 0, statusName)) return std::nullopt;
  std::u16string statusPath = detail::FromWide(statusName);
  RemoveFile(statusPath);

  // A shell runs the program under a time limit and leaves its exit code in
  // the status file, which appears whole (written, then renamed).
  const std::string status =
      rig.runDirUnix + "/" + ToUtf8(statusPath.substr(statusPath.find_last_of(u'\\') + 1));
  const std::string seconds = std::to_string(bound.count() / 1000 + 1);
  std::vector<std::string> words = {"/bin/sh", "-c",
                                    "timeout " + seconds + " \"$@\"; echo $? > '" + status +
                                        ".new'; mv '" + status + ".new' '" + status + "'",
                                    "sh"};
  words.insert(words.end(), argv.begin(), argv.end());
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  if (spawn(pointers.data(), 0) != 0) return std::nullopt;

  std::optional<std::string> code;
  WaitUntil([&] { return (code = ReadFileBytes(statusPath)).has_value(); }, bound + Duration{2000});
  if (!code) return std::nullopt;
  RemoveFile(statusPath);
  int value = std::atoi(code->c_str());
  return value == 124 ? std::nullopt : std::optional<int>(value);
}

}  // namespace glyph::e2e
