#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace glyph::x11 {

// The command line of the glyphorama hack. Where the window comes from:
// --window-id wins over --root, which wins over a window of our own.
struct HackOptions {
  std::string windowId;  // as given; empty for none
  bool root = false;
  bool ownWindow = false;  // --window: asked for explicitly (also the default)
  bool fullscreen = false;
  std::string geometry;
  std::string display;  // empty: $DISPLAY

  // Settings; unset ones take the saved or default value.
  std::optional<std::string> folder;
  std::optional<std::int16_t> fades;
  std::optional<std::int16_t> fadeSpeed;
  bool random = false;
  bool noSubfolders = false;  // the folder only, not the folders below it
  bool invert = false;        // light ink on a dark background
  bool fit = false;           // the art laid out over the picture's rectangle
  int durationSeconds = 0;    // each picture's time on the screen; 0: as its fades take
  // Kinds by the names of catalog/picture_extensions.h.
  std::optional<std::set<std::string>> kinds;  // --kinds: only these
  std::set<std::string> kindsOff;              // --no-bmp and the like, after --kinds
  std::string font;
  bool sync = false;  // -sync: the X connection synchronous
  bool verbose = false;
  bool help = false;
};

struct ParsedOptions {
  HackOptions options;
  std::string error;  // empty when the line was understood
};

// Options are taken with one dash or two, and with their value as the next
// argument or after "=". The options every hack may be given (-mono,
// -install, -noinstall, -visual V, -fps, -no-fps, -pair) are accepted and
// have no effect: the program draws in the window's own visual. -sync, the
// standard debugging switch, makes the X connection synchronous.
ParsedOptions ParseHackOptions(const std::vector<std::string>& arguments);

// The kinds to show, by name: --kinds (else every kind), less those
// switched off.
std::set<std::string> KindsToShow(const HackOptions& options);

// The usage text, for --help and after an error.
std::string UsageText();

}  // namespace glyph::x11
