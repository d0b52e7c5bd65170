// glyphorama-art: pictures to character art on the command line.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "art/command/art_command.h"
#include "art/command/removed_on_signal.h"
#include "art/command/terminal_background.h"
#include "art/program/host_services.h"

namespace {

// Whether standard output and standard error are one terminal.
bool ShareTerminal() {
  struct stat out {
  }, err{};
  return ::isatty(STDOUT_FILENO) == 1 && ::isatty(STDERR_FILENO) == 1 &&
         ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(STDERR_FILENO, &err) == 0 &&
         out.st_rdev == err.st_rdev;
}

// The terminal's width in characters, or 0 when standard output is none.
int TerminalColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) return std::atoi(columns);
  return 0;
}

// Its height in rows, or 0.
int TerminalRows() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  if (const char* lines = std::getenv("LINES")) return std::atoi(lines);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  glyph::art::RemoveTemporariesOnEndingSignals();
  // A closed pipe or the file size limit is told as the write's error,
  // with its reason, instead of ending the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::unique_ptr<glyph::art::ArtServices> services = glyph::art::MakeHostServices();
  const bool outIsTerminal = ::isatty(STDOUT_FILENO) == 1;
  glyph::art::CommandIo io{std::cout, std::cerr, std::cin, outIsTerminal,
                           outIsTerminal ? TerminalColumns() : 0, ::isatty(STDERR_FILENO) == 1};
  io.outAndErrShareTerminal = ShareTerminal();
  io.terminalRows = outIsTerminal ? TerminalRows() : 0;
  if (const char* colorTerm = std::getenv("COLORTERM")) io.colorTerm = colorTerm;
  io.askTerminalIsDark = [] {
    return glyph::art::AskTerminalIsDark(STDIN_FILENO, STDOUT_FILENO, glyph::art::kBackgroundWait);
  };
  return glyph::art::RunArtCommand(args, *services, io);
}
