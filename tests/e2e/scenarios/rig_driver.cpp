// The test rig itself: that what the driver reports and sends is true under
// Wine, shown on windows of the driver's own, without the program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <future>
#include <thread>

#include "driver/driver.h"

namespace glyph::e2e {
namespace {

using ::testing::ElementsAreArray;

// Checks the driver's reports against things known by other means: a window the test creates
// itself, files it writes, commands with a fixed exit code, pictures of one colour. The window
// tests share the RigHost fixture, which GoogleTest builds anew for each test, so no received
// message carries over. Tests of real input take the focus, send, then poll the host's received
// messages. The later tests use no fixture and set up their own processes, files or threads.
constexpr std::uint32_t kHostColour = Rgb(40, 80, 160);
// Left, top, right and bottom on the screen: 200 wide and 150 high, so client points run from (0,
// 0) to (199, 149).
constexpr Rect kHostRect{60, 50, 260, 200};

class RigHost : public ::testing::Test {
 protected:
  HostWindow host{kHostRect.Width(), kHostRect.Height(), u"ホスト窓テスト",
                  kHostRect.left,    kHostRect.top,      kHostColour};

  // A fatal assertion needs a function returning void, so a missing focus is only recorded here
  // and the test goes on.
  Window Focused() {
    EXPECT_TRUE(FocusWindow(host.Handle())) << "the host did not get the focus";
    return host.Handle();
  }

  // The first received message of that kind, waited for.
  std::optional<HostWindow::Received> Wait(unsigned message) {
    if (!host.WaitForMessage(message)) return std::nullopt;
    // Searched from the start, so a second wait for the same kind can return the earlier message
    // again. The mouse-move test compares points itself for that reason.
    for (const HostWindow::Received& r : host.ReceivedMessages()) {
      if (r.message == message) return r;
    }
    return std::nullopt;
  }
};

TEST_F(RigHost, IsFoundByItsJapaneseCaptionWithItsRectangles) {
  Window found = FindTopLevel(u"ホスト窓テスト");
  ASSERT_TRUE(found);
  EXPECT_EQ(found, host.Handle());
  EXPECT_EQ(Caption(found), u"ホスト窓テスト");
  EXPECT_EQ(WindowRect(found), kHostRect);
  // The popup has no frame, so the client area equals the window, and both are given in screen
  // coordinates.
  EXPECT_EQ(ClientRect(found), kHostRect);
  EXPECT_TRUE(IsVisible(found));
  EXPECT_TRUE(Style(found) & style::kPopup);
  EXPECT_FALSE(Style(found) & style::kChild);
  EXPECT_FALSE(Parent(found));
  EXPECT_FALSE(IsTopmost(found));
  EXPECT_FALSE(LayeredOpacity(found));
  EXPECT_EQ(ProcessIdOf(found), GetCurrentProcessId());
}

TEST_F(RigHost, ScreenCaptureShowsItsColour) {
  Pixels pixels;
  bool painted = WaitUntil([&] {
    pixels = CaptureClient(host.Handle());
    // A single colour means that nothing else lies over the window; any other capture is taken
    // again until the wait ends.
    return pixels.DistinctColours() == 1 && pixels.At(0, 0) == kHostColour;
  });
  EXPECT_TRUE(painted) << "capture: " << pixels.width << " x " << pixels.height << ", "
                       << pixels.DistinctColours() << " colours, first " << std::hex
                       << (pixels.Empty() ? 0 : pixels.At(0, 0)) << "; dumped to "
                       << ToUtf8(DumpForDebugging(pixels, "rig-host-capture"));
  EXPECT_EQ(pixels.width, kHostRect.Width());
  EXPECT_EQ(pixels.height, kHostRect.Height());
}

TEST_F(RigHost, SentKeyReachesTheFocusedWindow) {
  Focused();
  PressKey(VirtualKey::kA);
  std::optional<HostWindow::Received> key = Wait(message::kKeyDown);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->wParam, static_cast<std::uintptr_t>(VirtualKey::kA));
}

TEST_F(RigHost, SentClickArrivesAtItsClientPoint) {
  Focused();
  const struct {
    MouseButton button;
    unsigned message;
  } cases[] = {{MouseButton::kLeft, message::kLButtonDown},
               {MouseButton::kRight, message::kRButtonDown},
               {MouseButton::kMiddle, message::kMButtonDown}};
  for (const auto& c : cases) {
    ClickMouse(c.button, kHostRect.left + 30, kHostRect.top + 40);
    std::optional<HostWindow::Received> click = Wait(c.message);
    ASSERT_TRUE(click) << "button message " << c.message;
    // The click at (90, 90) on the screen arrives as client point (30, 40), x in the low word and
    // y in the high word.
    EXPECT_EQ(click->lParam, MAKELPARAM(30, 40));
  }
}

TEST_F(RigHost, MouseMoveLandsOnTheExactPixel) {
  Focused();
  // Includes the last pixel of the client area and two points one pixel apart, which an error of
  // one in scaling or rounding would miss.
  const POINT points[] = {{1, 1}, {199, 149}, {77, 3}, {77, 4}, {123, 98}};
  for (POINT p : points) {
    MoveMouseTo(kHostRect.left + p.x, kHostRect.top + p.y);
    const LPARAM expected = MAKELPARAM(p.x, p.y);
    bool arrived = WaitUntil([&] {
      for (const HostWindow::Received& r : host.ReceivedMessages()) {
        if (r.message == message::kMouseMove && r.lParam == expected) return true;
      }
      return false;
    });
    EXPECT_TRUE(arrived) << "no WM_MOUSEMOVE at " << p.x << ", " << p.y;
    // The pointer itself follows through the X server a moment later.
    POINT cursor{};
    EXPECT_TRUE(WaitUntil([&] {
      GetCursorPos(&cursor);
      return cursor.x == kHostRect.left + p.x && cursor.y == kHostRect.top + p.y;
    })) << "pointer at " << cursor.x << ", " << cursor.y;
  }
}

TEST_F(RigHost, PostedKeyArrivesWithoutTheFocus) {
  // Posted straight to the window's queue, so the focus is deliberately not taken first.
  ASSERT_TRUE(PostKey(host.Handle(), VirtualKey::kEscape));
  std::optional<HostWindow::Received> key = Wait(message::kKeyDown);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->wParam, static_cast<std::uintptr_t>(VirtualKey::kEscape));
}

TEST_F(RigHost, XdotoolKeyReachesTheFocusedWindow) {
  Focused();
  EXPECT_EQ(RunUnixCommand({"xdotool", "key", "b"}), 0);
  std::optional<HostWindow::Received> key = Wait(message::kKeyDown);
  ASSERT_TRUE(key);
  // Virtual key codes of letters equal the capital's ASCII code, so a plain "b" is reported as
  // 'B'.
  EXPECT_EQ(key->wParam, static_cast<std::uintptr_t>('B'));
}

TEST(RigUnixCommand, SeesTheFilesOfTheScratchFolder) {
  const std::u16string file = RigEnvironment().runDir + u"\\ファイル.txt";
  ASSERT_TRUE(WriteFileBytes(file, "bytes"));
  const std::string unix = UnixPathOf(file);
  ASSERT_FALSE(unix.empty());
  EXPECT_EQ(RunUnixCommand({"grep", "-qx", "bytes", unix}), 0);
  EXPECT_EQ(RunUnixCommand({"test", "-f", RigEnvironment().runDirUnix + "/ファイル.txt"}), 0);
  EXPECT_EQ(UnixPathOf(u"Z:\\tmp"), "/tmp");
}

TEST(RigUnixCommand, ReportsTheExitCode) {
  EXPECT_EQ(RunUnixCommand({"true"}), 0);
  EXPECT_EQ(RunUnixCommand({"sh", "-c", "exit 3"}), 3);
  // The bound runs out long before the sleep ends, and a timeout gives no value rather than some
  // exit code.
  EXPECT_EQ(RunUnixCommand({"sleep", "30"}, Duration{1000}), std::nullopt);
}

TEST(RigMessageBox, IsReadAndClosed) {
  const struct {
    UINT type;
    bool icon;
  } cases[] = {{MB_OK, false}, {MB_OK | MB_ICONERROR, true}};
  for (const auto& c : cases) {
    // MessageBoxW blocks until the box is closed, so it runs on a thread of its own while the test
    // reads and closes the box.
    std::future<int> answer = std::async(std::launch::async, [&] {
      return MessageBoxW(nullptr, L"画像ﾌｧｲﾙを指定して下さい！", L"箱のテスト", c.type);
    });
    std::optional<MessageBoxInfo> box = WaitForMessageBox(u"箱のテスト");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, u"画像ﾌｧｲﾙを指定して下さい！");
    EXPECT_EQ(box->buttons.size(), 1u);
    EXPECT_EQ(box->hasIcon, c.icon);
    EXPECT_TRUE(CloseMessageBox(*box));
    // A bounded wait first, because get() alone would hang the test if the box stayed open.
    ASSERT_EQ(answer.wait_for(kDefaultWait), std::future_status::ready);
    EXPECT_EQ(answer.get(), IDOK);
  }
}

TEST(RigFiles, SettingsBytesAreCodePage932) {
  // In code page 932 a kanji takes two bytes and a half-width kana one: the first key is 2 * 2 + 5
  // = 9 bytes. The space before 1 belongs to the value.
  EXPECT_EQ(IniBytes({{u"画像ﾁｪﾝｼﾞ", u" 1"}, {u"画像のﾌｫﾙﾀﾞ", u"Z:\\絵"}}),
            "[Section]\r\n"
            "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE= 1\r\n"
            "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE=Z:\\\x8A\x47\r\n");
  EXPECT_EQ(FromCp932("\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE"), u"画像ﾁｪﾝｼﾞ");
}

TEST(RigFiles, BytesGoInAndOutUnchanged) {
  ProgramCopy program("bytes");
  std::string every;
  // Every byte value, zero included, then mixed line ends: a text-mode read or write would alter
  // some of them.
  for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
  every += "\r\n\n\r";
  ASSERT_TRUE(program.WriteSettingsBytes(every));
  EXPECT_EQ(program.ReadSettingsBytes(), every);
  // A missing file gives no value, which keeps it distinct from an empty one.
  EXPECT_EQ(ReadFileBytes(program.Folder() + u"\\missing.ini"), std::nullopt);
}

TEST(RigFiles, ProgramCopyIsTheBuiltProgramInAFolderOfItsOwn) {
  ProgramCopy first("copy");
  ProgramCopy second("copy");
  EXPECT_NE(first.Folder(), second.Folder());
  std::optional<std::string> built = ReadFileBytes(RigEnvironment().program);
  ASSERT_TRUE(built) << "GLYPH_SCR: " << ToUtf8(RigEnvironment().program);
  // The built program was asserted to be readable above, so two failed reads cannot pass as equal.
  EXPECT_EQ(ReadFileBytes(first.ProgramPath()), built);
  EXPECT_FALSE(FileExists(first.SettingsPath()));
}

TEST(RigPictures, EveryKindReadsBackAtItsSize) {
  ProgramCopy program("pictures");
  const Pixels red = SolidPicture(64, 48, Rgb(255, 0, 0));
  std::vector<std::u16string> paths =
      MakePictureFolder(program.Subfolder(u"絵"),
                        {{u"a.bmp", red}, {u"b.jpg", red}, {u"c.gif", red}, {u"d.wmf", red}});
  ASSERT_EQ(paths.size(), 4u);
  for (const std::u16string& path : paths) {
    std::optional<Pixels> read = ReadPicture(path);
    ASSERT_TRUE(read) << ToUtf8(path);
    EXPECT_EQ(read->width, 64) << ToUtf8(path);
    EXPECT_EQ(read->height, 48) << ToUtf8(path);
    // Sampled near the corner because the metafile is black in its middle; the limits leave room
    // for JPEG loss.
    std::uint32_t corner = read->At(2, 2);
    EXPECT_GT(RedOf(corner), 230) << ToUtf8(path);
    EXPECT_LT(GreenOf(corner) + BlueOf(corner), 40) << ToUtf8(path);
  }
  // The metafile's middle is black.
  std::optional<Pixels> metafile = ReadPicture(paths[3]);
  ASSERT_TRUE(metafile);
  EXPECT_EQ(metafile->At(32, 24), Rgb(0, 0, 0));
}

TEST(RigPictures, GreyRampRisesLeftToRight) {
  Pixels ramp = GreyRamp(256, 2);
  EXPECT_EQ(ramp.At(0, 1), Rgb(0, 0, 0));
  EXPECT_EQ(ramp.At(255, 0), Rgb(255, 255, 255));
  EXPECT_EQ(ramp.At(128, 0), Rgb(128, 128, 128));
}

TEST(RigProcess, ReportsTheExitCode) {
  Process shell =
      Process::Start(u"C:\\windows\\system32\\cmd.exe", u"/c exit 7", RigEnvironment().runDir);
  ASSERT_TRUE(shell);
  ASSERT_TRUE(shell.WaitForExit());
  EXPECT_EQ(shell.ExitCode(), 7u);
}

TEST(RigProcess, KillEndsARunningProgram) {
  Process waiting =
      Process::Start(u"C:\\windows\\system32\\notepad.exe", u"", RigEnvironment().runDir);
  ASSERT_TRUE(waiting);
  EXPECT_TRUE(waiting.IsRunning());
  EXPECT_EQ(waiting.ExitCode(), std::nullopt);
  waiting.Kill();
  // Not polled: the process has to be gone by the time Kill returns.
  EXPECT_FALSE(waiting.IsRunning());
}

TEST(RigProcess, HostInAnotherProcessGoesWithItsProcess) {
  HostProcess host(120, 90);
  Window window = host.Handle();
  ASSERT_TRUE(Exists(window));
  EXPECT_EQ(WindowRect(window).Width(), 120);
  EXPECT_EQ(WindowRect(window).Height(), 90);
  EXPECT_NE(ProcessIdOf(window), GetCurrentProcessId());
  EXPECT_EQ(ProcessIdOf(window), host.Program().Id());
  const HWND hwnd = reinterpret_cast<HWND>(window.handle);
  // Coming to the foreground happens in the other process's time, so it is polled.
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == hwnd; }))
      << "a window shown by another process did not come to the foreground";
  host.KillAbruptly();
  EXPECT_TRUE(WaitForWindowGone(window));
}

TEST(RigShell, OpenedAddressIsLogged) {
  const std::u16string log = RigEnvironment().urlLog;
  ASSERT_FALSE(log.empty());
  ShellExecuteW(nullptr, L"open", L"https://glyphorama.example.org/rig", nullptr, nullptr,
                SW_SHOWNORMAL);
  std::optional<std::string> logged;
  EXPECT_TRUE(WaitUntil([&] {
    logged = ReadFileBytes(log);
    return logged && !logged->empty();
  }));
  // The whole log is compared, so an address logged earlier would fail this too.
  EXPECT_EQ(logged, "https://glyphorama.example.org/rig\n");
}

// A layered window whose opacity a thread of the test steps through a fade.
void FadeAWindow(std::u16string caption, std::vector<int> steps) {
  HWND window = CreateWindowExW(
      WS_EX_LAYERED | WS_EX_TOPMOST, L"STATIC", reinterpret_cast<const wchar_t*>(caption.c_str()),
      WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  for (int opacity : steps) {
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(opacity), LWA_ALPHA);
    Sleep(20);  // the simulated fade's pace, not a wait of the test
  }
  // Windows lets only the creating thread destroy a window, so creation, fade and end all stay in
  // this function.
  DestroyWindow(window);
}

TEST(RigFading, SamplerSeesEveryStepOfAFade) {
  // 25 rising steps, the peak and 25 falling ones make 51 values. None occurs twice, so a skipped
  // step shows and 5 can only mean the end.
  std::vector<int> steps;
  for (int v = 10; v <= 250; v += 10) steps.push_back(v);
  steps.push_back(255);
  for (int v = 245; v >= 5; v -= 10) steps.push_back(v);
  std::thread fader(FadeAWindow, u"フェードのテスト", steps);
  std::vector<int> seen = SampleOpacity(u"フェードのテスト", kDefaultWait,
                                        [&](const std::vector<int>& v) { return v.back() == 5; });
  // Joined before the check, since destroying a thread that is still joinable ends the whole test
  // program.
  fader.join();
  EXPECT_THAT(seen, ElementsAreArray(steps));
}

}  // namespace
}  // namespace glyph::e2e
