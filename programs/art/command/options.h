#pragma once
#include <string>
#include <vector>

#include "base/utf.h"
#include "saver/saver_art_font.h"

namespace glyph::art {

enum class Charset { kCp437, kAscii };

// What the command line asks for.
struct Options {
  std::vector<std::string> pictures;  // paths, folders with recursive, "-" for standard input
  int columns = 0;                    // 0: the default width
  std::string font = Utf16ToUtf8(kSaverArtFont.face);
  int points = kSaverArtFont.points;
  Charset charset = Charset::kCp437;
  bool invert = false;
  bool crlf = false;
  bool recursive = false;
  std::string pngFile;   // --png FILE, one picture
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
constexpr int kMaxPoints = 200;

// Parses the arguments after the program name. Long options take their
// value as the next argument or after "=" (--columns=80); short ones as the
// next argument. "--" ends the options; "-" alone is standard input.
ParsedOptions ParseOptions(const std::vector<std::string>& args);

}  // namespace glyph::art
