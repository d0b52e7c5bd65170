#include "x11/hack/hack_main.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "art/art_charset.h"
#include "base/clock_random.h"
#include "base/utf.h"
#include "platform/linux/freetype_text.h"
#include "platform/linux/small_file.h"
#include "platform/x11/screen_dpi.h"
#include "platform/x11/window_choice.h"
#include "platform/x11/x11_errors.h"
#include "x11/hack/end_signals.h"
#include "x11/hack/hack_loop.h"
#include "x11/options/hack_options.h"
#include "x11/options/picture_folder.h"
#include "x11/scan/background_scan.h"
#include "x11/show/hack_pictures.h"
#include "x11/show/slide_show.h"

namespace glyph::x11 {
namespace {

// Settings files are a few kilobytes; anything larger is not one.
constexpr std::size_t kSettingsFileLimit = 1 << 20;

std::string EnvironmentOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// Every character the art can print: the stand-in font must have them all.
std::u16string ArtCharacters() {
  std::u16string characters;
  for (int code = 32; code <= 255; ++code) characters += ArtCharacter(static_cast<std::uint8_t>(code));
  return characters;
}

SaverSettings SettingsFrom(const HackOptions& options, const std::string& folder) {
  // The Windows program's defaults: three fades, FadeSpeed 1, in order.
  // The kinds are the walk's.
  SaverSettings settings;
  settings.changeMode = options.random ? 1 : 0;
  settings.fadeCount = options.fades.value_or(3);
  settings.fadeSpeed = options.fadeSpeed.value_or(1);
  settings.imageFolder = FileNameToUtf16(folder);
  return settings;
}

// A saver that names its window in the environment but gives no --root
// (xscreensaver 6.06 starts a programs: entry as it is written) means that
// window: drawing a window of our own there would cover the saver's with a
// window it cannot end. Only an explicit --window opens our own then.
std::optional<Window> SaverWindowUnlessOwnAskedFor(const HackOptions& options) {
  if (options.ownWindow) return std::nullopt;
  const char* variable = std::getenv("XSCREENSAVER_WINDOW");
  if (!variable) return std::nullopt;
  return ParseWindowId(variable);
}

int UsageError(const std::string& error) {
  std::fprintf(stderr, "glyphorama: %s\n%s", error.c_str(), UsageText().c_str());
  return 2;
}

}  // namespace

int HackMain(const std::vector<std::string>& arguments) {
  const ParsedOptions parsed = ParseHackOptions(arguments);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const HackOptions& options = parsed.options;
  if (options.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  std::optional<Window> givenWindow;
  if (!options.windowId.empty()) {
    givenWindow = ParseWindowId(options.windowId);
    if (!givenWindow) return UsageError("--window-id wants a window id, not \"" + options.windowId + "\"");
  }

  if (!options.geometry.empty() && !GeometryIsUsable(options.geometry)) {
    return UsageError("--geometry wants WxH+X+Y with a size of at least 1x1, not \"" +
                      options.geometry + "\"");
  }

  Display* display = XOpenDisplay(options.display.empty() ? nullptr : options.display.c_str());
  if (!display) {
    std::fprintf(stderr, "glyphorama: cannot open the display \"%s\"\n",
                 options.display.empty() ? EnvironmentOr("DISPLAY", "").c_str() : options.display.c_str());
    return 1;
  }
  if (options.sync) XSynchronize(display, True);
  InstallQuietEndOnVanishedWindow();
  const int screen = DefaultScreen(display);
  Window window = None;
  bool borrowed = true;
  if (givenWindow) {
    window = *givenWindow;
  } else if (options.root) {
    window = RootForHack(display, screen, std::getenv("XSCREENSAVER_WINDOW"));
  } else if (const auto saverWindow = SaverWindowUnlessOwnAskedFor(options)) {
    window = *saverWindow;
  } else {
    window = CreateOwnWindow(display, screen, {options.geometry, options.fullscreen});
    borrowed = false;
  }
  // A window that goes away later ends the program quietly; one that was
  // never there is a mistake in how it was started.
  if (borrowed && !WindowExists(display, window)) {
    std::fprintf(stderr, "glyphorama: there is no window 0x%lx on the display \"%s\"\n",
                 static_cast<unsigned long>(window), DisplayString(display));
    return 1;
  }

  const std::string home = EnvironmentOr("HOME", "/");
  const FolderSources sources{home, EnvironmentOr("XDG_CONFIG_HOME", home + "/.config"),
                              [](const std::string& path) {
                                return linux_host::ReadSmallFile(path, kSettingsFileLimit);
                              }};
  const std::string folder = ChoosePictureFolder(options.folder, sources, ProbeDisk);

  const SaverSettings settings = SettingsFrom(options, folder);
  PictureWalk::Note note;
  if (options.verbose) {
    note = [](const std::string& line) { std::fprintf(stderr, "glyphorama: %s\n", line.c_str()); };
  }
  BackgroundScan scan(PictureWalk(folder, {KindsToShow(options), !options.noSubfolders}, note));
  linux_host::FreeTypeTextService text(ScreenDotsPerInch(display), ArtCharacters());
  HackPictures pictures(options.verbose);
  const std::unique_ptr<SaverLoadAhead> ahead = MakeLoadAhead(pictures, options.verbose);
  ClockRandom random;
  ShowOptions showOptions;
  showOptions.folder = settings.imageFolder;
  if (!options.font.empty()) showOptions.artFont = Utf8ToUtf16(options.font);
  showOptions.verbose = options.verbose;
  showOptions.invert = options.invert;
  showOptions.fit = options.fit;
  showOptions.duration = std::chrono::seconds(options.durationSeconds);
  SlideShow show(settings, scan, text, *ahead, ahead.get(), random, showOptions);

  HackLoop loop(display, window, borrowed, show, CatchEndSignals());
  const int code = loop.Run();
  // At once: a picture being decoded ahead is not waited for, and the
  // server frees our window's resources when the connection goes.
  std::fflush(stdout);
  std::fflush(stderr);
  // Ended by a signal: by that signal, so that the saver that sent it logs
  // an ordinary end.
  if (loop.EndSignal() != 0) EndBySignal(loop.EndSignal());
  _exit(code);
}

}  // namespace glyph::x11
