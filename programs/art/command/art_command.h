#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "art/command/art_services.h"
#include "art/command/progress_line.h"

namespace glyph::art {

// Where the command reads and writes, and what it knows of them.
struct CommandIo {
  std::ostream& out;
  std::ostream& err;
  std::istream& in;
  bool outIsTerminal = false;
  int terminalColumns = 0;  // the terminal's width, 0 when unknown
  bool errIsTerminal = false;
  unsigned threads = 0;  // 0: one per core
  // Standard output and standard error are the same terminal: a progress
  // line there would land inside the art.
  bool outAndErrShareTerminal = false;
  ProgressLine::Now clock = ProgressLine::Clock::now;  // for the progress line
  int terminalRows = 0;  // the terminal's height, 0 when unknown
  // Asks the terminal on standard input and output whether its background
  // is dark; nothing when it does not say (or there is no terminal to ask).
  // Not given: never asked.
  std::function<std::optional<bool>()> askTerminalIsDark = {};
  std::string colorTerm = {};  // $COLORTERM
};

// glyphorama-art with the arguments after the program name. Returns the
// exit status: 0 all converted, 1 some failed, 2 a usage error.
int RunArtCommand(const std::vector<std::string>& args, ArtServices& services, CommandIo& io);

// The saver's screen width that the default column count is made for.
constexpr int kSaverScreenWidth = 1920;

}  // namespace glyph::art
