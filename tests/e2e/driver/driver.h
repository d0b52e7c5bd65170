#pragma once
// End-to-end test driver: runs Glyphorama.scr under Wine and looks at it from
// the outside, the way the operating system and the user see it.
//
// Every scenario runs in its own Wine prefix and on its own X display, made by
// tests/rig/with-wine.sh, so scenarios never see each other's windows and may
// run in parallel. Each CTest test is one GoogleTest test of e2e_tests.exe
// (registered by name from the sources, see tests/e2e/CMakeLists.txt), so a
// test starts on a clean desktop.
//
// Writing a scenario: add tests/e2e/scenarios/<area>_<topic>.cpp (areas:
// saver_, dialog_, app_, rig_). The file is picked up at the next configure.
//
//   #include <gtest/gtest.h>
//   #include "driver/driver.h"
//
//   namespace glyph::e2e {
//   namespace {
//
//   TEST(SaverStart, CoversTheScreenAndIsTopmost) {
//     ProgramCopy program("cover");              // own folder, own .scr copy
//     std::u16string pictures = program.Subfolder(u"pics");
//     WriteBmp(pictures + u"\\red.bmp", SolidPicture(64, 48, Rgb(255, 0, 0)));
//     program.WriteSettings({{u"画像のﾌｫﾙﾀﾞ", pictures}});   // bytes in cp 932
//
//     Process saver = program.Start(u"/s");
//     Window window = WaitForWindow(u"Glyphorama_S");
//     ASSERT_TRUE(window) << "no saver window";
//     EXPECT_EQ(WindowRect(window), ScreenRect());
//     EXPECT_TRUE(IsTopmost(window));
//
//     PressKey(VirtualKey::kSpace);              // any key ends the saver
//     ASSERT_TRUE(saver.WaitForExit());
//   }
//
//   }  // namespace
//   }  // namespace glyph::e2e
//
// Rules that keep scenarios fast and never hanging:
// - Never sleep a fixed time: wait for what you expect (WaitForWindow,
//   WaitUntil, Process::WaitForExit). Every wait has a bound (kDefaultWait
//   unless given); a wait that runs out returns false or an empty value, so
//   assert on it.
// - A message box blocks the program under test: a scenario that expects one
//   takes it with WaitForMessageBox and closes it with CloseMessageBox.
// - A Process still running when it goes out of scope is killed, so a failed
//   assertion leaves nothing behind. The rig also kills the whole prefix at
//   the end of each test.
// - Paths are Windows paths (Z:\... reaches the Unix file system).
//
// The Wine world of a test: the ja_JP.UTF-8 locale, so GetACP() is 932 as on
// the Japanese systems the program is made for (GLYPH_LANG=C.UTF-8 on the
// with-wine.sh command line gives 1252); a 1024 x 768 x 24 screen
// (GLYPH_SCREEN); a compositor, so layered windows blend on the screen as on
// Windows (GLYPH_COMPOSITOR=0 turns it off); no window manager, Wine drawing
// the frames itself.
//
// Input under Wine, as measured by the rig's own scenarios (rig_driver.cpp):
// - MoveMouseTo and ClickMouse move the X pointer and click through the X
//   server (xdotool), as a real mouse does; Wine turns the X events into
//   WM_MOUSEMOVE and button messages at the exact pixel, in order, for the
//   window under the pointer. Mouse input injected with SendInput is not
//   used for this: when a window has just appeared under the pointer, Wine
//   can lose the injected position to the X pointer's (measured: about one
//   move in eight lost right after a window shows). A move to where the
//   pointer already is produces no message, as with a real mouse.
// - PressKey uses SendInput: Wine delivers the key as hardware input to the
//   window with the keyboard focus. A window newly shown by another process
//   becomes the foreground window by itself; FocusWindow makes sure of it.
// - PostKey / PostClick post the messages to one window directly; use them
//   when a test must address a given control whatever has the focus.
// - RunUnixCommand runs any Unix program (xdotool key, for instance) from
//   inside the test.

// Environment set by with-wine.sh and read by RigEnvironment(): GLYPH_SCR
// (Windows path of the built Glyphorama.scr), GLYPH_RUN_DIR (a scratch folder
// on drive C:, removed after the test; Wine's folder browser cannot open
// folders of drive Z:), GLYPH_URL_LOG (file to which every address opened
// through the shell's web browser is appended, one line each), GLYPH_DATA_DIR
// (tests/data), GLYPH_PICTURES_DIR (pictures made at build time:
// progressive-640x480.jpg, photo-6000x4000.jpg), GLYPH_DUMP_DIR (debugging
// pictures, kept), GLYPH_SCREEN (the display's size, WxHxDepth).
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyph::e2e {

using Duration = std::chrono::milliseconds;
// Generous: under a loaded machine Wine can take seconds to show a window.
inline constexpr Duration kDefaultWait{15000};

class Process;

// ---------------------------------------------------------------- the rig --

struct RigPaths {
  std::u16string program;      // the built Glyphorama.scr
  std::u16string runDir;       // scratch folder of this test (C:\glyph-run)
  std::string runDirUnix;      // the same folder's Unix path
  std::u16string urlLog;       // addresses opened through the shell
  std::u16string dataDir;      // tests/data
  std::u16string picturesDir;  // pictures generated at build time
  std::u16string dumpDir;      // pictures for debugging, kept after the run
};
// Reads the rig's environment; a missing variable gives an empty path.
RigPaths RigEnvironment();

// Polls `condition` every `every` until it holds or `bound` has passed.
// Returns whether it held. The condition runs at least once.
bool WaitUntil(const std::function<bool()>& condition, Duration bound = kDefaultWait,
               Duration every = Duration{5});

// ------------------------------------------------------------------ files --

// Whole-file bytes, exactly as stored; nullopt when the file cannot be read.
std::optional<std::string> ReadFileBytes(const std::u16string& path);
// Writes exactly these bytes, replacing the file. Returns false on failure.
bool WriteFileBytes(const std::u16string& path, std::string_view bytes);
bool FileExists(const std::u16string& path);
bool FolderExists(const std::u16string& path);
// Creates the folder and its missing parents.
bool MakeFolder(const std::u16string& path);
// Removes a folder and everything in it; true when it is gone afterwards.
bool RemoveTree(const std::u16string& path);
bool RemoveFile(const std::u16string& path);
// Copies a file, replacing the target.
bool CopyFileTo(const std::u16string& from, const std::u16string& to);

// UTF-16 to code page 932 bytes and back, independent of the system code page.
std::string ToCp932(std::u16string_view text);
std::u16string FromCp932(std::string_view bytes);
std::string ToUtf8(std::u16string_view text);  // for test messages
std::u16string FromUtf8(std::string_view text);

// One key of a settings file, as text; IniBytes turns it into code page 932.
struct IniEntry {
  std::u16string key;
  std::u16string value;
};
// "[Section]\r\n" then "key=value\r\n" per entry, in code page 932: the form
// the profile service writes.
std::string IniBytes(std::initializer_list<IniEntry> entries,
                     std::u16string_view section = u"Section");
std::string IniBytes(const std::vector<IniEntry>& entries,
                     std::u16string_view section = u"Section");

// A private folder of one test holding its own copy of Glyphorama.scr, so the
// settings file beside it is the test's own. The folder lies in the run's
// scratch folder and is removed with the run.
class ProgramCopy {
 public:
  // `name` makes the folder name readable in failure output.
  explicit ProgramCopy(std::string_view name);
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::u16string& Folder() const { return folder_; }
  std::u16string ProgramPath() const;   // Folder\Glyphorama.scr
  std::u16string SettingsPath() const;  // Folder\Glyphorama.ini
  // Creates Folder\name (and parents) and returns its path.
  std::u16string Subfolder(std::u16string_view name) const;

  bool WriteSettingsBytes(std::string_view bytes) const;
  bool WriteSettings(std::initializer_list<IniEntry> entries) const;
  std::optional<std::string> ReadSettingsBytes() const;

  // Starts the copy with the argument text (empty for none), working folder
  // = the copy's folder.
  Process Start(std::u16string_view arguments) const;

 private:
  std::u16string folder_;
};

// ------------------------------------------------------------- pictures --

// A picture in memory, 0x00BBGGRR per pixel (red in the low byte), rows top
// to bottom.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data;

  std::uint32_t At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
  bool Empty() const { return width <= 0 || height <= 0; }
  // Number of distinct colours, for "is anything drawn here" checks.
  size_t DistinctColours() const;
  // Writes a 24-bit BMP, for looking at a failure (see DumpForDebugging).
  bool SaveBmp(const std::u16string& path) const;
};

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
         (static_cast<std::uint32_t>(b) << 16);
}
constexpr int RedOf(std::uint32_t c) { return c & 0xFF; }
constexpr int GreenOf(std::uint32_t c) { return (c >> 8) & 0xFF; }
constexpr int BlueOf(std::uint32_t c) { return (c >> 16) & 0xFF; }

Pixels SolidPicture(int width, int height, std::uint32_t colour);
// Grey ramp from black on the left to white on the right.
Pixels GreyRamp(int width, int height);

// Picture files. Each returns false when the file could not be written.
bool WriteBmp(const std::u16string& path, const Pixels& pixels);   // 24-bit
bool WriteJpeg(const std::u16string& path, const Pixels& pixels);  // WIC encoder
bool WriteGif(const std::u16string& path, const Pixels& pixels);   // WIC encoder
// A placeable Windows metafile (22-byte header, 96 units per inch) of the
// given size in pixels: filled with the colour, its middle half black.
bool WriteWmf(const std::u16string& path, int width, int height, std::uint32_t colour);
// Writes one picture per entry into `folder` (created as needed), the format
// taken from the name's extension (.bmp .jpg .gif .wmf; anything else gets
// the BMP bytes). A metafile takes the colour of the pixels' top-left
// corner. Returns the full paths of the files written.
struct PictureFile {
  std::u16string name;
  Pixels pixels;
};
std::vector<std::u16string> MakePictureFolder(const std::u16string& folder,
                                              const std::vector<PictureFile>& files);
// Decodes a picture file the way the system does (OleLoadPicturePath:
// BMP, GIF, JPEG, placeable WMF) at its natural size; nullopt on failure.
std::optional<Pixels> ReadPicture(const std::u16string& path);

// ------------------------------------------------------------- processes --

// A started program. Move-only; kills the program when destroyed running.
class Process {
 public:
  Process() = default;
  ~Process();
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // CreateProcessW with the command line "\"program\"" followed by a blank
  // and the arguments when they are not empty. Empty Process on failure.
  static Process Start(const std::u16string& program, std::u16string_view arguments,
                       const std::u16string& workingFolder);
  // The whole command line as given, program name included.
  static Process StartCommandLine(const std::u16string& commandLine,
                                  const std::u16string& workingFolder);

  explicit operator bool() const { return handle_ != 0; }
  unsigned long Id() const { return id_; }
  std::uintptr_t Handle() const { return handle_; }  // the process HANDLE
  bool IsRunning() const;
  // True when the program has ended within the bound.
  bool WaitForExit(Duration bound = kDefaultWait) const;
  // The exit code once ended; nullopt while running. Wine keeps the low 8 bits.
  std::optional<unsigned long> ExitCode() const;
  // Ends the program at once (TerminateProcess) and waits for it.
  void Kill();

 private:
  std::uintptr_t handle_ = 0;
  unsigned long id_ = 0;
};

// ---------------------------------------------------------------- windows --

// A window handle of any process. Empty (false) when no window was found.
struct Window {
  std::uintptr_t handle = 0;
  explicit operator bool() const { return handle != 0; }
  bool operator==(const Window&) const = default;
  // The handle as decimal text, as the preview's command line takes it.
  std::u16string Decimal() const;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};
std::string ToString(const Rect& r);  // "(l, t)-(r, b) w x h" for messages
// gtest prints rectangles readably in failed expectations.
void PrintTo(const Rect& r, std::ostream* os);

// Top-level windows by their whole caption (FindWindowW; Japanese captions
// work). An empty class name matches any class.
Window FindTopLevel(std::u16string_view caption, std::u16string_view className = {});
// Polls FindTopLevel until the window exists (and is visible when asked).
Window WaitForWindow(std::u16string_view caption, Duration bound = kDefaultWait,
                     bool mustBeVisible = false);
bool WaitForWindowGone(std::u16string_view caption, Duration bound = kDefaultWait);
bool WaitForWindowGone(Window window, Duration bound = kDefaultWait);
// Every top-level window of the process, visible or not.
std::vector<Window> TopLevelWindowsOf(unsigned long processId);

// Every descendant of the window (EnumChildWindows), in Z order per level.
std::vector<Window> ChildWindows(Window parent);
// The first descendant whose caption and class match; empty strings match
// anything.
Window FindChild(Window parent, std::u16string_view caption, std::u16string_view className = {});
// The descendant with the control id.
Window FindChildById(Window parent, int id);

std::u16string Caption(Window window);  // GetWindowTextW (works across processes)
std::u16string ClassName(Window window);
int ControlId(Window window);
unsigned long ProcessIdOf(Window window);
bool Exists(Window window);
bool IsVisible(Window window);
bool IsEnabled(Window window);
Rect WindowRect(Window window);        // screen coordinates
Rect ClientRect(Window window);        // the client area, in screen coordinates
Rect ScreenRect();                     // (0, 0)-(width, height) of the screen
std::uint32_t Style(Window window);    // GWL_STYLE
std::uint32_t ExStyle(Window window);  // GWL_EXSTYLE
Window Parent(Window window);          // GetAncestor(GA_PARENT); empty for top level
bool IsTopmost(Window window);         // WS_EX_TOPMOST
// The opacity set with SetLayeredWindowAttributes (LWA_ALPHA); nullopt when
// the window is not layered or has no alpha set.
std::optional<int> LayeredOpacity(Window window);

// Style bits that scenarios check, so they need no system header.
namespace style {
inline constexpr std::uint32_t kChild = 0x40000000;
inline constexpr std::uint32_t kPopup = 0x80000000;
inline constexpr std::uint32_t kVisible = 0x10000000;
inline constexpr std::uint32_t kCaption = 0x00C00000;
inline constexpr std::uint32_t kBorder = 0x00800000;
inline constexpr std::uint32_t kThickFrame = 0x00040000;
inline constexpr std::uint32_t kSysMenu = 0x00080000;
inline constexpr std::uint32_t kMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kMaximizeBox = 0x00010000;
inline constexpr std::uint32_t kExTopmost = 0x00000008;
inline constexpr std::uint32_t kExToolWindow = 0x00000080;
inline constexpr std::uint32_t kExAppWindow = 0x00040000;
inline constexpr std::uint32_t kExLayered = 0x00080000;
}  // namespace style

// Messages to a window of any process. SendTo waits for the answer with a
// bound (SendMessageTimeoutW) and returns nullopt when none came.
std::optional<std::intptr_t> SendTo(Window window, unsigned message, std::uintptr_t wParam = 0,
                                    std::intptr_t lParam = 0, Duration bound = Duration{5000});
bool PostTo(Window window, unsigned message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
// A few messages by name.
namespace message {
inline constexpr unsigned kClose = 0x0010;
inline constexpr unsigned kCommand = 0x0111;
inline constexpr unsigned kKeyDown = 0x0100;
inline constexpr unsigned kKeyUp = 0x0101;
inline constexpr unsigned kChar = 0x0102;
inline constexpr unsigned kMouseMove = 0x0200;
inline constexpr unsigned kLButtonDown = 0x0201;
inline constexpr unsigned kLButtonUp = 0x0202;
inline constexpr unsigned kRButtonDown = 0x0204;
inline constexpr unsigned kMButtonDown = 0x0207;
inline constexpr unsigned kButtonClick = 0x00F5;     // BM_CLICK
inline constexpr unsigned kButtonGetCheck = 0x00F0;  // BM_GETCHECK
inline constexpr unsigned kListGetCount = 0x018B;    // LB_GETCOUNT
inline constexpr unsigned kListGetCurSel = 0x0188;   // LB_GETCURSEL
inline constexpr unsigned kListSetCurSel = 0x0186;   // LB_SETCURSEL
}  // namespace message

// A list box's entries (LB_GETTEXT through a bounded send; works across
// processes for list boxes without owner data).
std::vector<std::u16string> ListBoxItems(Window listBox);
// Scroll bar position (SBS_ control or the window's own bar when `bar` is
// 0 horizontal / 1 vertical; 2 = the control itself).
std::optional<int> ScrollPosition(Window window, int bar = 2);

// The message boxes of the program under test: class #32770 with a static
// text. `caption` empty takes any message box.
struct MessageBoxInfo {
  Window window;
  std::u16string caption;
  std::u16string text;                  // the message (static control 0xFFFF)
  std::vector<std::u16string> buttons;  // captions of the push buttons
  bool hasIcon = false;                 // a visible icon control
};
std::optional<MessageBoxInfo> WaitForMessageBox(std::u16string_view caption = {},
                                                Duration bound = kDefaultWait);
// Presses the box's first button (OK) by posting its command; the box ends.
bool CloseMessageBox(const MessageBoxInfo& box);

// ----------------------------------------------------------------- pixels --

// What the screen shows in the rectangle (BitBlt from the screen DC). Under
// Wine this reads the X display, so it sees every process's windows.
Pixels CaptureScreen(const Rect& area);
Pixels CaptureWindow(Window window);  // its window rectangle of the screen
Pixels CaptureClient(Window window);  // its client area of the screen
// Writes the pixels as a BMP for a human to look at, into GLYPH_DUMP_DIR
// (build tree's e2e-dumps/, kept after the run) as <name>.bmp; returns the
// path written, empty on failure.
std::u16string DumpForDebugging(const Pixels& pixels, std::string_view name);

// ------------------------------------------------------------------ input --

enum class VirtualKey : unsigned short {
  kSpace = 0x20,
  kEnter = 0x0D,
  kEscape = 0x1B,
  kTab = 0x09,
  kShift = 0x10,
  kLeft = 0x25,
  kUp = 0x26,
  kRight = 0x27,
  kDown = 0x28,
  kA = 0x41,
  kZ = 0x5A,
};
enum class MouseButton { kLeft, kRight, kMiddle };

// Hardware-like input (see the notes at the top).
void PressKey(VirtualKey key);  // down and up, SendInput
void PressKey(unsigned short virtualKey);
void MoveMouseTo(int x, int y);                     // screen pixels, X pointer
void ClickMouse(MouseButton button, int x, int y);  // move there, press, release
// Brings the window to the foreground and gives it the focus; true when it
// has it afterwards.
bool FocusWindow(Window window);
// Whether the mouse cursor shows (GetCursorInfo). Under Wine this is the
// cursor state of the foreground window's thread, so a test sees whether
// the program in the foreground has hidden it; nullopt when it cannot be read.
std::optional<bool> CursorShowing();
// Input posted to one window directly.
bool PostKey(Window window, VirtualKey key);
bool PostClick(Window window, int clientX, int clientY, MouseButton button = MouseButton::kLeft);
// The Unix path of a Windows path (any drive), as Wine maps it; empty when it
// has none. For handing paths to RunUnixCommand.
std::string UnixPathOf(const std::u16string& windowsPath);
// Runs a Unix program (e.g. {"xdotool", "key", "a"}) and waits for it with a
// bound; returns its exit code, nullopt when it could not run or timed out.
std::optional<int> RunUnixCommand(const std::vector<std::string>& argv,
                                  Duration bound = kDefaultWait);

// ------------------------------------------------------- host windows ----

// A window of the driver's own, for the preview's "/p <handle>": a visible
// top-level window without a frame (so its outer size is its client size,
// like a preview pane), filled with `colour`, at (x, y), served by its own
// thread so it answers messages while the test waits. It records the input
// messages it receives.
class HostWindow {
 public:
  HostWindow(int width, int height, std::u16string_view caption = u"Glyph host", int x = 40,
             int y = 40, std::uint32_t colour = Rgb(40, 80, 160));
  ~HostWindow();  // destroys the window if still there
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  Window Handle() const;
  // Destroys the window on its own thread; returns when it is gone.
  void Destroy();
  // Input messages received so far (keys, characters, mouse buttons and
  // moves, in the order they came).
  struct Received {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
  };
  std::vector<Received> ReceivedMessages() const;
  bool WaitForMessage(unsigned message, Duration bound = kDefaultWait) const;

  struct State;  // the window's thread and what it received

 private:
  State* state_;
};

// A host window in a separate process (this test program started in helper
// mode), so a test can end the host's process without destroying its window.
class HostProcess {
 public:
  // Empty Handle() when the helper did not come up within kDefaultWait.
  HostProcess(int width, int height);
  Window Handle() const { return window_; }
  Process& Program() { return process_; }
  // Ends the host's process abruptly (its window is never destroyed).
  void KillAbruptly() { process_.Kill(); }

 private:
  Process process_;
  Window window_;
};
// Runs the helper mode when the command line asks for it; called by main()
// before GoogleTest. Returns true when it ran (main then returns).
bool RunHelperModeIfAsked(int argc, wchar_t** argv);

// ---------------------------------------------------------------- fading --

// Records the layered opacity of the top-level window with the caption, in a
// tight poll, for at most `bound` or until `enough` says the sequence is
// complete. Only changes are kept (the distinct sequence of values), and a
// missing window or one without opacity adds nothing. A window that appears,
// disappears and reappears is followed across its lives.
std::vector<int> SampleOpacity(std::u16string_view caption, Duration bound,
                               const std::function<bool(const std::vector<int>&)>& enough = {});

}  // namespace glyph::e2e
