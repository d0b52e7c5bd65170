#pragma once
#include <string>
#include <vector>

#include "art/picture_art.h"

namespace glyph::art {

enum class Charset { kCp437, kAscii };
// The terminal's background: auto asks the terminal when there is one.
enum class Background { kAuto, kLight, kDark };
// Colour codes in the text: auto gives truecolor when COLORTERM says so,
// 256 colours on other terminals, none off a terminal.
enum class ColourMode { kAuto, kNone, k256, kTruecolor };
// How a cell's glyph is chosen for reading art.
enum class GlyphMatch { kShape, kTone };

// What the command line asks for.
struct Options {
  std::vector<std::string> pictures;  // paths, folders with recursive, "-" for standard input
  int columns = 0;                    // 0: the default width
  int rows = 0;                       // 0: as the picture's shape gives
  std::string font;                   // "": the default of the look (saver or reading)
  int points = 0;                     // 0: likewise
  Charset charset = Charset::kCp437;
  bool saver = false;  // the saver's own art
  Background background = Background::kAuto;
  bool invert = false;  // --invert: --background dark
  ColourMode colour = ColourMode::kAuto;
  GlyphMatch match = GlyphMatch::kShape;
  bool absoluteGreys = false;
  bool fitTerminal = true;  // within the terminal's height when taller than wide
  bool crlf = false;
  bool recursive = false;
  bool quiet = false;    // no progress line and no warnings
  bool names = false;    // each picture's name before its art on standard output
  std::string pngFile;   // --png FILE, one picture; "-" for standard output
  bool pngEach = false;  // --png with --output: one .png per picture
  std::string outputDir;
  bool help = false;
  bool version = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // not empty: a usage error, saying what is wrong
};

constexpr int kMaxColumns = 10000;
// Art keeps no more rows than this, so more is refused with the option.
constexpr int kMaxRows = kMaxArtRows;
constexpr int kMaxPoints = 200;

// Parses the arguments after the program name as getopt_long does: long
// options take their value after "=" (--columns=80) or as the next
// argument, and may be shortened to any beginning no other option shares;
// short ones may be bundled (-ri) and take their value from the rest of
// their word (-c80) or as the next argument. An option given again
// replaces its earlier value. Options and pictures may come in any order;
// "--" ends the options; "-" alone is standard input. --png takes a FILE
// unless the line names an output folder, where it is a flag.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace glyph::art
