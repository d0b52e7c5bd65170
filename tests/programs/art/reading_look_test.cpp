// The command's default look, art for reading in a terminal: its size,
// background and colour.
#include <gtest/gtest.h>

#include <sstream>

#include "art/command/art_command.h"
#include "base/utf.h"
#include "fake_pictures.h"
#include "temp_folder.h"

namespace glyph::art {
namespace {

using fakes::Bmp24;
using fakes::FakeArtServices;
using fakes::TempFolder;
using fakes::WriteFile;

struct Outcome {
  int status;
  std::string out, err;
  int asked = 0;  // how often the terminal was asked for its background
};

// The terminal the art goes to, when it goes to one.
struct Terminal {
  int columns = 0, rows = 0;
  std::optional<bool> dark;  // its answer
  std::string colorTerm;
};

class ReadingLookTest : public ::testing::Test {
 protected:
  Outcome Command(std::vector<std::string> args, std::optional<Terminal> terminal = {}) {
    std::ostringstream out, err;
    std::istringstream in;
    Outcome outcome;
    CommandIo io{out, err, in, terminal.has_value(), terminal ? terminal->columns : 0, false, 2};
    if (terminal) {
      io.terminalRows = terminal->rows;
      io.colorTerm = terminal->colorTerm;
      io.askTerminalIsDark = [&outcome, answer = terminal->dark] {
        ++outcome.asked;
        return answer;
      };
    }
    outcome.status = RunArtCommand(args, services, io);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
  }

  static std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    return rows;
  }

  std::string Gradient(int width, int height) {
    const std::string path =
        folder / ("g" + std::to_string(width) + "x" + std::to_string(height) + ".bmp");
    WriteFile(path, Bmp24(width, height, [=](int x, int y) {
                const int r = x * 255 / width, g = y * 255 / height;
                return static_cast<Pixel>(r << 16 | g << 8 | 90);
              }));
    return path;
  }

  // Cells of 2 x 4 pixels, so rows are half the columns for a square.
  FakeArtServices services{2, 4, {{u'█', 8}, {u'▓', 6}, {u'▒', 4}, {u'░', 2}, {u'.', 1}}};
  TempFolder folder;
};

TEST_F(ReadingLookTest, RowsAndColumnsFollowThePictureInTheMeasuredCell) {
  const std::string square = Gradient(60, 60);
  struct Case {
    std::vector<std::string> args;
    std::size_t rows, columns;
  } cases[] = {
      {{"--columns", "20"}, 10, 20},
      {{"--rows", "15"}, 15, 30},
      {{"--size", "12x3"}, 3, 12},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back(square);
    const Outcome run = Command(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = Rows(run.out);
    ASSERT_EQ(rows.size(), c.rows) << c.args[0];
    // Every character of this font's set takes three bytes in UTF-8 but the
    // space and the dot; count characters.
    const std::u16string first = Utf8ToUtf16(rows[0]);
    EXPECT_EQ(first.size(), c.columns) << c.args[0];
  }
}

TEST_F(ReadingLookTest, ATallPictureKeepsWithinTheTerminalUnlessToldNot) {
  const std::string tall = Gradient(40, 160);
  const Terminal terminal{80, 24, false, ""};
  const Outcome fitted = Command({"--colour", "none", tall}, terminal);
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  EXPECT_EQ(Rows(fitted.out).size(), 23u);
  EXPECT_EQ(Utf8ToUtf16(Rows(fitted.out)[0]).size(), 12u);  // 23 rows x 4 / 160 x 40 / 2
  const Outcome full = Command({"--colour", "none", "--no-fit", tall}, terminal);
  EXPECT_EQ(Rows(full.out).size(), 160u);  // 80 columns across
  // A wide picture fills the width, whatever the height.
  const Outcome wide = Command({"--colour", "none", Gradient(160, 100)}, terminal);
  EXPECT_EQ(Rows(wide.out).size(), 25u);
}

TEST_F(ReadingLookTest, ColourRowsEndWithAResetAndNoColourPrintsNoEscape) {
  const std::string picture = Gradient(40, 40);
  const Outcome none = Command({"-c", "10", "--colour", "none", picture});
  EXPECT_EQ(none.out.find('\x1b'), std::string::npos);
  for (const char* mode : {"256", "truecolor"}) {
    const Outcome coloured = Command({"-c", "10", "--colour", mode, picture});
    ASSERT_EQ(coloured.status, 0) << coloured.err;
    const std::vector<std::string> rows = Rows(coloured.out);
    ASSERT_EQ(rows.size(), 5u);
    for (const std::string& row : rows) {
      EXPECT_TRUE(row.ends_with("\x1b[0m")) << mode << ": " << row;
      EXPECT_EQ(row.find(mode == std::string("256") ? "\x1b[38;5;" : "\x1b[38;2;"), 0u) << mode;
    }
    // The same glyphs as without colour.
    std::string plain;
    for (std::size_t at = 0; at < coloured.out.size();) {
      if (coloured.out[at] == '\x1b') {
        at = coloured.out.find('m', at) + 1;
      } else {
        plain += coloured.out[at++];
      }
    }
    EXPECT_EQ(plain, none.out) << mode;
  }
}

TEST_F(ReadingLookTest, AutoColourAndBackgroundFollowTheTerminal) {
  const std::string picture = Gradient(40, 40);
  // Off a terminal: no colour, a light background, and nothing asked.
  const Outcome file = Command({"-c", "10", picture});
  EXPECT_EQ(file.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(file.out, Command({"-c", "10", "--background", "light", picture}).out);
  EXPECT_EQ(file.asked, 0);

  const std::string dark = Command({"-c", "10", "--background", "dark", picture}).out;
  ASSERT_NE(dark, file.out);
  struct Case {
    Terminal terminal;
    bool darkArt;
    const char* colour;  // the code the rows start with
  } cases[] = {
      {{80, 24, true, ""}, true, "\x1b[38;5;"},
      {{80, 24, false, "truecolor"}, false, "\x1b[38;2;"},
      {{80, 24, std::nullopt, "24bit"}, false, "\x1b[38;2;"},  // no answer: light
  };
  for (const Case& c : cases) {
    const Outcome run = Command({"-c", "10", picture}, c.terminal);
    EXPECT_EQ(run.asked, 1);
    EXPECT_EQ(run.out.find(c.colour), 0u) << c.terminal.colorTerm;
    const Outcome plain = Command({"-c", "10", "--colour", "none", picture}, c.terminal);
    EXPECT_EQ(plain.out, c.darkArt ? dark : file.out);
  }
  // Told the background, or asked for the saver's art, it does not ask.
  EXPECT_EQ(Command({"-c", "10", "-i", picture}, Terminal{80, 24, false, ""}).asked, 0);
  EXPECT_EQ(Command({"-c", "10", "--saver", picture}, Terminal{80, 24, true, ""}).asked, 0);
}

}  // namespace
}  // namespace glyph::art
