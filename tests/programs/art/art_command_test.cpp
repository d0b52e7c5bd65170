/*
 * Runs the whole art command in memory, with string streams as its input and output and fake fonts
 * and loaders behind it. The fixture's Command starts a run and collects its status, text and
 * messages. SaverArt drives the renderer directly on the same file, so the expected art is
 * computed and not stored. Pictures are BMP files in a temporary folder of the fixture. A status
 * of 1 means that something failed during the run, and 2 that the command line was refused.
 */
#include "art/command/art_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "art/art_charset.h"
#include "art/art_renderer.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "fake_pictures.h"
#include "png_reader.h"
#include "temp_folder.h"

namespace glyph::art {
namespace {

namespace fs = std::filesystem;
using fakes::Bmp24;
using fakes::FakeArtServices;
using fakes::FakeBmpLoader;
using fakes::TempFolder;
using fakes::WriteFile;

// Text and messages are kept apart, so that a test can compare the art exactly even when some
// pictures failed.
struct Outcome {
  int status;
  std::string out, err;
};

// A picture whose left part is dark and right part light, with a grey
// that depends on `shade`, so pictures of different shades give
// different art.
std::string Picture(int width, int height, int shade) {
  return Bmp24(width, height, [=](int x, int y) {
    // The remainder keeps the grey in one byte, so a ramp that passes 255 starts again from black.
    // With width 90, y 2 and shade 1, x 45 gives 127 + 14 + 37 = 178, while x 80 gives 226 + 14 +
    // 37 = 277, which becomes 21.
    const int g = (x * 255 / width + y * 7 + shade * 37) % 256;
    return static_cast<Pixel>(g << 16 | g << 8 | g);
  });
}

class ArtCommandTest : public ::testing::Test {
 protected:
  // These cases check the command's run with the saver's art, which stays
  // one option away from the default look (reading art has its own cases).
  Outcome Command(std::vector<std::string> args, unsigned threads = 4, std::string input = {},
              bool terminal = false, int terminalColumns = 0) {
    // args is a copy, so the caller's list stays as it was. The option goes in front and leaves
    // the order of the test's own arguments alone.
    args.insert(args.begin(), "--saver");
    std::ostringstream out, err;
    std::istringstream in(input);
    // The sixth value is true only in the progress test. With false here, err holds messages alone
    // and can be compared as a whole.
    CommandIo io{out, err, in, terminal, terminalColumns, false, threads};
    const int status = RunArtCommand(args, services, io);
    return {status, out.str(), err.str()};
  }

  // The art the saver's renderer makes of the file at `columns`, with the
  // same fake font and loader, as the command prints it.
  std::string SaverArt(const std::string& path, int columns) {
    // Cell size and inks must be the same as those given to services below, or the expected art
    // would differ from the command's.
    glyph::testing::FakeTextService text(2, 4, Inks());
    // The renderer works on cell and resized by reference, so they are declared before it and
    // outlive it. The window has no size because only the text is wanted.
    MemorySurface cell, resized, original, window(0, 0);
    ArtRenderer renderer(cell, resized);
    // The font is set first, then its glyphs are calibrated, then the tone table is built; the
    // picture is rendered only after these three steps.
    SetArtFont(renderer.CharScan(), text, u"Lucida Console", 4);
    renderer.CalibrateGlyphs();
    renderer.BuildToneTable();
    PictureSize natural;
    FakeBmpLoader loader;
    // A fatal ASSERT can stand only in a function that returns void, so a failed load is recorded
    // here and the function goes on.
    EXPECT_TRUE(loader.Load(Utf8ToUtf16(path), original, &natural, 0, 0));
    TextTarget target(window);
    renderer.RenderArt(original, natural, columns, target);
    std::string text8 = Utf16ToUtf8(ArtTextToUtf16(renderer.ArtText()));
    std::string lines;
    // Turns the rows into lines that end with a plain line feed. For "ab\r\ncd" the first pass
    // takes "ab" and moves at to 4; the second finds no further break, takes "cd" and stops. The
    // last row has no break of its own in the renderer's text but gets one here, as in the
    // command's output.
    for (std::size_t at = 0, next; at <= text8.size(); at = next + 2) {
      next = text8.find("\r\n", at);
      if (next == std::string::npos) next = text8.size();
      lines += text8.substr(at, next - at) + "\n";
      if (next == text8.size()) break;
    }
    return lines;
  }

  // The counts are inked pixels of the 2 x 4 cell, so 8 is a solid block. Among these ASCII
  // characters # is the darkest, with 5.
  static std::map<char16_t, int> Inks() {
    // ▼ (31) inks a pixel, as in a real font, so the space is the blank.
    return {{u'█', 8}, {u'▓', 6}, {u'▒', 4}, {u'░', 2}, {u'#', 5}, {u'+', 3}, {u'.', 1},
            {u'▼', 1}};
  }

  // One object serves all the runs of a test, so what it records, such as textServices and papers,
  // adds up from one Command to the next.
  FakeArtServices services{2, 4, Inks()};
  TempFolder folder;
};

TEST_F(ArtCommandTest, TextIsTheSaversArtOfThePicture) {
  WriteFile(folder / "p.bmp", Picture(90, 60, 1));
  const Outcome run = Command({"--columns", "30", folder / "p.bmp"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Equality also shows that a single picture gets no heading and no blank line around its art.
  EXPECT_EQ(run.out, SaverArt(folder / "p.bmp", 30));
  // 60 / (90 / 30) / (4 / 2) = 10 rows of 30 characters.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 10);
  EXPECT_EQ(services.textServices, 1);  // calibrated once
}

TEST_F(ArtCommandTest, ManyPicturesComeOutInInputOrderOnAnyNumberOfThreads) {
  std::vector<std::string> args = {"-c", "12"};
  std::string expected;
  // The shade moves the greys by 37 times i modulo 256, which is different for each of the 40
  // pictures, so art in the wrong place shows up. The size changes as well: i = 8 gives 48 x 268.
  for (int i = 0; i < 40; ++i) {
    const std::string path = folder / ("p" + std::to_string(i) + ".bmp");
    // Sizes differ, so conversions take different times.
    WriteFile(path, Picture(24 + (i * 53) % 400, 20 + (i * 31) % 300, i));
    args.push_back(path);
    // Each art already ends its last row, so one more line feed makes a blank line between
    // pictures. The first picture has none before it.
    expected += (i ? "\n" : "") + SaverArt(path, 12);
  }
  const Outcome one = Command(args, 1);
  // Both runs are held against the same expected text, not just against each other; an order that
  // was wrong in the same way twice would still fail.
  const Outcome many = Command(args, 8);
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(one.out, expected);
  EXPECT_EQ(many.status, 0);
  EXPECT_EQ(many.out, expected);
  EXPECT_EQ(many.err, "");
}

TEST_F(ArtCommandTest, EveryBadFileGetsOneLineAndTheOthersAreStillConverted) {
  const std::string good = Picture(40, 40, 3);
  WriteFile(folder / "a.bmp", good);
  WriteFile(folder / "text.bmp", "no picture here");
  // Half of the file keeps the header, so it is still known as a BMP and fails for its missing
  // pixels instead.
  WriteFile(folder / "cut.bmp", good.substr(0, good.size() / 2));
  std::string huge = good;
  // A BMP header holds the width as four bytes from offset 18, lowest first. Byte 21 is therefore
  // the highest: 40 is 0x28, and the width becomes 0x7F000028, the 2130706472 of the message.
  huge[21] = '\x7F';  // width 0x7F000028
  WriteFile(folder / "huge.bmp", huge);
  WriteFile(folder / "z.bmp", good);
  fs::create_directory(folder / "dir");
  const Outcome run = Command({"-c", "10", folder / "a.bmp", folder / "missing.bmp", folder / "text.bmp",
                           folder / "cut.bmp", folder / "huge.bmp", folder / "dir", folder / "z.bmp"});
  EXPECT_EQ(run.status, 1);
  // The / of the folder binds tighter than +, so each path is complete before it is joined to the
  // text. The messages come in the order of the command line.
  EXPECT_EQ(run.err, "glyphorama-art: " + folder / "missing.bmp" + ": No such file or directory\n" +
                         "glyphorama-art: " + folder / "text.bmp" +
                         ": not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF)\n" +
                         "glyphorama-art: " + folder / "cut.bmp" +
                         ": truncated: the file ends before its picture does\n" +
                         "glyphorama-art: " + folder / "huge.bmp" +
                         ": too large (2130706472 x 40; the limit is 65535 pixels a side and 268435456 in all)\n" +
                         "glyphorama-art: " + folder / "dir" +
                         ": is a folder (add --recursive to convert its pictures)\n");
  const std::string art = SaverArt(folder / "a.bmp", 10);
  // z.bmp has the same bytes as a.bmp, so its art is the same. The five failures between them
  // leave no extra blank lines.
  EXPECT_EQ(run.out, art + "\n" + art);
}

TEST_F(ArtCommandTest, AWideLowPictureGivesOneRowAndATallNarrowOneBeyondTheMostRowsFails) {
  // Colours along the width only: a 400 x 1 strip is any row of the same
  // picture 400 x 400 high.
  const auto byColumn = [](int x, int) {
    // The grey runs from 0 at column 0 to 254 at column 399, so it stays within a byte without a
    // remainder.
    const Pixel g = static_cast<Pixel>(x * 255 / 400);
    return g << 16 | g << 8 | g;
  };
  WriteFile(folder / "strip.bmp", Bmp24(400, 1, byColumn));
  WriteFile(folder / "square.bmp", Bmp24(400, 400, byColumn));
  // At 10 columns a character covers 40 pixels across and 80 down, so one pixel of height comes to
  // far less than a row. The square gives 400 / 40 / 2 = 5 rows.
  const Outcome strip = Command({"-c", "10", folder / "strip.bmp"});
  EXPECT_EQ(strip.status, 0) << strip.err;
  const std::string square = SaverArt(folder / "square.bmp", 10);
  // The + 1 takes in the line feed, so exactly the square's first row is compared.
  EXPECT_EQ(strip.out, square.substr(0, square.find('\n') + 1));

  // 2 x 30000 at 640 columns, two pixels a character cell wide and four
  // high: 4800000 rows.
  WriteFile(folder / "needle.bmp", Picture(2, 30000, 0));
  // A column covers 2 / 640 of a pixel, so the height gives 30000 x 320 / 2 = 4800000 rows. The
  // strip comes second to show that the refusal does not end the run.
  const Outcome needle = Command({"-c", "640", folder / "needle.bmp", folder / "strip.bmp"});
  EXPECT_EQ(needle.status, 1);
  EXPECT_EQ(needle.err, "glyphorama-art: " + folder / "needle.bmp" +
                            ": too tall: its art would have 4800000 rows at 640 columns; the most "
                            "is 8192 (fewer columns give fewer rows)\n");
  EXPECT_EQ(needle.out.find('\n'), needle.out.size() - 1);  // the strip's one row

  // The reading look refuses the same, at the rows its cell gives.
  std::ostringstream out, err;
  std::istringstream in;
  CommandIo io{out, err, in, false, 0, false, 2};
  // Started directly, because Command would add --saver. The message is checked only up to the
  // number of rows, which depends on the look's own cell.
  EXPECT_EQ(RunArtCommand({"-c", "640", folder / "needle.bmp"}, services, io), 1);
  EXPECT_NE(err.str().find(folder / "needle.bmp" + ": too tall: its art would have "),
            std::string::npos)
      << err.str();
  EXPECT_EQ(out.str(), "");
}

// With the columns given, the first picture is decoded while the font is
// measured; a font that fails still stops the run before any picture is
// reported or printed, and the first picture's art is the same as later.
TEST_F(ArtCommandTest, FirstPictureDecodedBeforeTheFontKeepsTheOutcome) {
  WriteFile(folder / "a.bmp", Picture(60, 40, 2));
  WriteFile(folder / "b.bmp", Picture(50, 70, 5));
  // A cell of 0 x 0 makes measuring the font fail, whatever the pictures are.
  FakeArtServices noCell{0, 0, {}};
  std::ostringstream out, err;
  std::istringstream in;
  CommandIo io{out, err, in, false, 0, false, 2};
  EXPECT_EQ(
      RunArtCommand({"--saver", "-c", "20", folder / "missing.bmp", folder / "a.bmp"}, noCell, io),
      1);
  // The missing file stands first on the command line, yet the font's line is all that err holds.
  EXPECT_EQ(err.str(), "glyphorama-art: Lucida Console: the font gives no character cell\n");
  EXPECT_EQ(out.str(), "");

  // a.bmp is given as the first picture and again as the third, so the art of an early decoding
  // and of a later one are compared in one run.
  const Outcome run = Command({"-c", "20", folder / "a.bmp", folder / "b.bmp", folder / "a.bmp"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::string a = SaverArt(folder / "a.bmp", 20);
  EXPECT_EQ(run.out, a + "\n" + SaverArt(folder / "b.bmp", 20) + "\n" + a);

  const Outcome missing = Command({"-c", "20", folder / "missing.bmp", folder / "b.bmp"});
  EXPECT_EQ(missing.status, 1);
  // A search backwards from position 0 can match only at the start, so this asks whether the
  // message begins with these words. The system's reason after them is left open.
  EXPECT_EQ(missing.err.rfind("glyphorama-art: " + folder / "missing.bmp" + ": ", 0), 0u);
  // A first picture that fails leaves no blank line before the next one's art.
  EXPECT_EQ(missing.out, SaverArt(folder / "b.bmp", 20));
}

TEST_F(ArtCommandTest, UsageErrorsHelpAndVersion) {
  const Outcome bad = Command({"--columns", "many", "a.bmp"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "glyphorama-art: --columns takes a whole number from 1 to 10000\n"
            "Try 'glyphorama-art --help'.\n");
  // The fixture still adds --saver, so this is a command line with an option but no picture.
  const Outcome none = Command({});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "glyphorama-art: no picture given\nTry 'glyphorama-art --help'.\n");

  const Outcome help = Command({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: glyphorama-art [OPTION]... PICTURE...\n")) << help.out;
  EXPECT_EQ(help.err, "");
  const Outcome version = Command({"--version"});
  EXPECT_EQ(version.status, 0);
  // The number after the name is left open, so a new version does not break the test.
  EXPECT_TRUE(version.out.starts_with("glyphorama-art ")) << version.out;
}

// What a user reads in --help: every option the command takes, with its
// short form where it has one, and nothing it does not take; each line fits
// a terminal of 80 columns.
TEST_F(ArtCommandTest, HelpListsExactlyTheOptionsTheCommandTakes) {
  WriteFile(folder / "p.bmp", Picture(40, 20, 1));
  // The command line as the user gives it, without the fixture's --saver.
  const auto run = [&](const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::istringstream in;
    CommandIo io{out, err, in, false, 0, false, 4};
    const int status = RunArtCommand(args, services, io);
    return Outcome{status, out.str(), err.str()};
  };
  struct Option {
    const char* name;
    const char* shortName;  // "" for none
    std::vector<std::string> value;
  };
  // Each option comes with a value the command accepts. An option added to the command must be
  // added here too, or the comparison of listed and taken at the end fails.
  const Option options[] = {
      {"--columns", "-c", {"20"}},
      {"--rows", "", {"6"}},
      {"--size", "-s", {"20x6"}},
      {"--no-fit", "", {}},
      {"--font", "-f", {"Lucida Console"}},
      {"--points", "-p", {"4"}},
      {"--charset", "", {"ascii"}},
      {"--background", "-b", {"dark"}},
      {"--invert", "-i", {}},
      {"--colour", "", {"none"}},
      {"--match", "", {"shape"}},
      {"--absolute-greys", "", {}},
      {"--saver", "", {}},
      {"--crlf", "", {}},
      {"--png", "", {folder / "p.png"}},
      {"--output", "-o", {folder / "out"}},
      {"--recursive", "-r", {}},
      {"--names", "", {}},
      {"--quiet", "-q", {}},
      {"--help", "-h", {}},
      {"--version", "-V", {}},
  };
  const std::string help = run({"--help"}).out;
  EXPECT_EQ(run({"-h"}).out, help);

  std::set<std::string> listed;  // the options --help begins a line with
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    // Counted in UTF-16 units, because a character outside ASCII takes several bytes in UTF-8 and
    // would make the line seem too long.
    EXPECT_LE(Utf8ToUtf16(line).size(), 80u) << line;
    // "  -c, --columns N" or "      --charset SET".
    const std::size_t dashes = line.find("--");
    // In both forms the long name starts at position 6: two blanks, "-c" and ", " make six
    // characters, and so do six blanks. A later "--" belongs to a description and is not taken as
    // an option.
    if ((line.starts_with("  -") || line.starts_with("      --")) && dashes != std::string::npos &&
        dashes <= 6) {
      // The name ends at a blank or an equals sign. Where neither follows, the length is larger
      // than what is left and substr stops at the end of the line.
      listed.insert(line.substr(dashes, line.find_first_of(" =", dashes) - dashes));
    }
  }
  std::set<std::string> taken;
  for (const Option& o : options) {
    SCOPED_TRACE(o.name);
    taken.insert(o.name);
    const std::string heading = std::string(*o.shortName ? "  " : "      ") +
                                (*o.shortName ? std::string(o.shortName) + ", " : "") + o.name;
    EXPECT_NE(help.find("\n" + heading), std::string::npos) << "no line begins " << heading;
    // Narrow art, so that outcomes compare quickly.
    std::vector<std::string> longArgs = {"-c", "8", o.name}, shortArgs = {"-c", "8", o.shortName};
    longArgs.insert(longArgs.end(), o.value.begin(), o.value.end());
    shortArgs.insert(shortArgs.end(), o.value.begin(), o.value.end());
    longArgs.push_back(folder / "p.bmp");
    shortArgs.push_back(folder / "p.bmp");
    const Outcome byLong = run(longArgs);
    // Status 2 is the refusal of a command line, so any other status shows that the option and its
    // value were understood.
    EXPECT_NE(byLong.status, 2) << byLong.err;
    if (*o.shortName) {
      // The long form may have filled this folder. It is removed so that the short form starts
      // from the same state.
      fs::remove_all(folder / "out");
      const Outcome byShort = run(shortArgs);
      EXPECT_EQ(byShort.status, byLong.status) << byShort.err;
      // Compared inside EXPECT_TRUE, so a failure prints the short message and not two whole arts.
      EXPECT_TRUE(byShort.out == byLong.out) << "the short form does otherwise";
    }
  }
  EXPECT_EQ(listed, taken);
}

TEST_F(ArtCommandTest, DefaultColumnsFollowTheTerminalOrTheSaversScreen) {
  WriteFile(folder / "p.bmp", Picture(100, 100, 0));
  // Converted before counting, because a block character takes three bytes in UTF-8 but one unit
  // in UTF-16.
  const auto width = [](const std::string& out) { return Utf8ToUtf16(out.substr(0, out.find('\n'))).size(); };
  // Not a terminal: 1920 pixels in cells 2 pixels wide.
  EXPECT_EQ(width(Command({folder / "p.bmp"}).out), 960u);
  // The saver's count holds even when the art is printed in another font.
  EXPECT_EQ(width(Command({"--points", "9", folder / "p.bmp"}).out), 960u);
  // On a terminal its 77 columns are used as they are; in the next line a count given with -c wins
  // over them.
  EXPECT_EQ(width(Command({folder / "p.bmp"}, 4, {}, true, 77).out), 77u);
  EXPECT_EQ(width(Command({"-c", "20", folder / "p.bmp"}, 4, {}, true, 77).out), 20u);
}

TEST_F(ArtCommandTest, StandardInputIsAPictureLikeAnyOther) {
  const std::string picture = Picture(60, 30, 5);
  WriteFile(folder / "p.bmp", picture);
  // The stream holds the same bytes as the file, so the art made from the file is the expected
  // one.
  const Outcome run = Command({"-c", "15", "-"}, 4, picture);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, SaverArt(folder / "p.bmp", 15));

  const Outcome junk = Command({"-c", "15", "-"}, 4, "plain text");
  EXPECT_EQ(junk.status, 1);
  EXPECT_EQ(junk.err,
            "glyphorama-art: standard input: not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF "
            "or WMF)\n");
  // No input at all has a message of its own and is not reported as something that is no picture.
  const Outcome empty = Command({"-c", "15", "-"}, 4, "");
  EXPECT_EQ(empty.err, "glyphorama-art: standard input: empty file\n");
}

TEST_F(ArtCommandTest, CrLfEndsEveryRowWithCrLf) {
  WriteFile(folder / "p.bmp", Picture(40, 40, 2));
  const std::string lf = Command({"-c", "10", folder / "p.bmp"}).out;
  const Outcome run = Command({"-c", "10", "--crlf", folder / "p.bmp"});
  std::string expected;
  // Replaces each line feed by the pair and copies the rest, so a lone line feed left in the
  // output would show as a difference.
  for (char c : lf) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(run.out, expected);
}

TEST_F(ArtCommandTest, AsciiArtHoldsOnlyPrintableAscii) {
  WriteFile(folder / "p.bmp", Picture(80, 80, 4));
  const Outcome run = Command({"-c", "20", "--charset", "ascii", folder / "p.bmp"});
  EXPECT_EQ(run.status, 0);
  // The bytes of a longer UTF-8 character fall outside 32 to 126 whether char is signed or not, so
  // a block character cannot pass. The failure prints the byte as a number.
  for (char c : run.out) EXPECT_TRUE(c == '\n' || (c >= 32 && c <= 126)) << int(c);
  EXPECT_NE(run.out.find('#'), std::string::npos);  // the darkest ASCII character is used
}

TEST_F(ArtCommandTest, InvertedArtPrintsBlackAsBlankAndWhiteAsBlock) {
  // Both pictures are 8 x 8. At 4 columns a character covers 2 pixels across and 4 down, which
  // gives 2 rows of 4.
  WriteFile(folder / "black.bmp", Bmp24(8, 8, [](int, int) { return 0u; }));
  WriteFile(folder / "white.bmp", Bmp24(8, 8, [](int, int) { return 0xFFFFFFu; }));
  EXPECT_EQ(Command({"-c", "4", "--invert", folder / "black.bmp"}).out, "    \n    \n");
  EXPECT_EQ(Command({"-c", "4", "--invert", folder / "white.bmp"}).out, "████\n████\n");
  EXPECT_EQ(Command({"-c", "4", folder / "black.bmp"}).out, "████\n████\n");
}

// Transparent and undrawn parts print as the art's background: the loaders
// are asked for white paper, or black under light ink, on every thread.
TEST_F(ArtCommandTest, LoadersAreAskedForTheArtsBackgroundAsPaper) {
  std::vector<std::string> pictures;
  for (int i = 0; i < 4; ++i) {
    pictures.push_back(folder / ("p" + std::to_string(i) + ".bmp"));
    WriteFile(pictures.back(), Picture(40, 30, i));
  }
  const struct {
    std::vector<std::string> options;
    Pixel paper;
  } cases[] = {{{"-c", "8"}, 0xFFFFFF}, {{"-c", "8", "--invert"}, 0x000000}};
  for (const auto& c : cases) {
    // papers keeps the entries of earlier runs, so this marks where those of the coming run begin.
    const std::size_t before = services.papers.Papers().size();
    std::vector<std::string> args = c.options;
    args.insert(args.end(), pictures.begin(), pictures.end());
    const Outcome run = Command(args, 3);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<Pixel> papers = services.papers.Papers();
    // Without a new entry the loop below would check nothing and pass.
    ASSERT_GT(papers.size(), before);
    for (std::size_t i = before; i < papers.size(); ++i) {
      EXPECT_EQ(papers[i], c.paper) << c.options.back();
    }
  }
}

TEST_F(ArtCommandTest, OutputFolderGetsOneTextPerPictureNamedAfterIt) {
  fs::create_directories(folder / "in/sub");
  fs::create_directories(folder / "other");
  WriteFile(folder / "in/a.bmp", Picture(40, 40, 1));
  WriteFile(folder / "in/a.gif.txt", "not a picture: not taken from a folder");
  // The ending in capitals shows that a picture is found in a folder whatever the case of its
  // ending, and that the output keeps the name as it is written.
  WriteFile(folder / "in/sub/b.BMP", Picture(40, 40, 2));
  WriteFile(folder / "other/a.bmp", Picture(40, 40, 3));
  const std::string out = folder / "out";
  // Three pictures are called a.bmp. The first gets the plain name, the next ones ~2 and ~3, even
  // where the same file is given twice. The path below the folder searched with -r is kept, so
  // b.BMP goes to sub.
  const Outcome run = Command({"-c", "10", "-o", out, "-r", folder / "in", folder / "other/a.bmp",
                           folder / "other/a.bmp"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read(out + "/a.bmp.txt"), SaverArt(folder / "in/a.bmp", 10));
  EXPECT_EQ(read(out + "/sub/b.BMP.txt"), SaverArt(folder / "in/sub/b.BMP", 10));
  EXPECT_EQ(read(out + "/a.bmp~2.txt"), SaverArt(folder / "other/a.bmp", 10));
  EXPECT_EQ(read(out + "/a.bmp~3.txt"), SaverArt(folder / "other/a.bmp", 10));
  std::size_t files = 0;
  // The bool adds 1 for a file and 0 for a folder. Four in all means that the .txt in the input
  // folder was not converted.
  for (const auto& e : fs::recursive_directory_iterator(out)) files += e.is_regular_file();
  EXPECT_EQ(files, 4u);
}

TEST_F(ArtCommandTest, PngsArePrintedInTheArtFontOnePerPicture) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  WriteFile(folder / "b.bmp", Picture(80, 40, 2));
  const Outcome one = Command({"-c", "10", "--png", folder / "one.png", folder / "a.bmp"});
  EXPECT_EQ(one.status, 0) << one.err;
  const MemorySurface png = fakes::ReadPng(folder / "one.png");
  EXPECT_EQ(png.Width(), 10 * 2);
  EXPECT_EQ(png.Height(), 5 * 4);  // 40 / (40 / 10) / (4 / 2) = 5 rows

  // Together with -o, --png takes no value: the word after it is already the first picture, and
  // the PNGs are named after their pictures in the output folder.
  const Outcome many = Command({"-c", "10", "-o", folder / "out", "--png", folder / "a.bmp",
                            folder / "b.bmp"}, 2);
  EXPECT_EQ(many.status, 0) << many.err;
  EXPECT_EQ(fakes::ReadPng(folder / "out/a.bmp.png").Height(), 5 * 4);
  EXPECT_EQ(fakes::ReadPng(folder / "out/b.bmp.png").Height(), 2 * 4);  // 2.5 rows, to even
  // The same pixels whichever thread printed them.
  const MemorySurface again = fakes::ReadPng(folder / "out/a.bmp.png");
  // The loop below reads rows of both pictures by the size of the first, so a different width must
  // end the test here.
  ASSERT_EQ(again.Width(), png.Width());
  for (int y = 0; y < png.Height(); ++y) {
    for (int x = 0; x < png.Width(); ++x) ASSERT_EQ(again.Row(y)[x], png.Row(y)[x]);
  }
}

// The names a folder holds, so that a test sees any file left behind.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  // Lists the direct entries, subfolders included, but does not go into them.
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST_F(ArtCommandTest, APngThatCannotBeWrittenFailsTheRunAndLeavesNothingBehind) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  fs::create_directory(folder / "taken.png");
  struct Case {
    const char* what;
    std::string png;
  };
  const Case cases[] = {
      {"in a folder that does not exist", folder / "missing/one.png"},
      {"where a folder stands, so that putting it in place fails", folder / "taken.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, just before its run, so a temporary file left behind would be the
    // one difference.
    const std::set<std::string> before = Names(folder.Path());
    const Outcome run = Command({"-c", "10", "--png", c.png, folder / "a.bmp"});
    EXPECT_EQ(run.status, 1);
    // Only the start is compared, because the reason after the path differs between the two cases.
    EXPECT_TRUE(run.err.starts_with("glyphorama-art: " + c.png + ": ")) << run.err;
    // The text still comes out: only the PNG failed.
    EXPECT_EQ(run.out, SaverArt(folder / "a.bmp", 10));
    EXPECT_EQ(Names(folder.Path()), before);
    EXPECT_TRUE(fs::is_directory(folder / "taken.png"));
  }
}

// "--png -" puts the PNG itself on standard output, byte for byte the file
// "--png FILE" writes, and no text; onto a terminal it is refused.
TEST_F(ArtCommandTest, PngToStandardOutputIsThePngAlone) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  // This run must succeed, since the file it writes is what the piped output is compared with.
  ASSERT_EQ(Command({"-c", "10", "--png", folder / "file.png", folder / "a.bmp"}).status, 0);
  const Outcome piped = Command({"-c10", "--png", "-", folder / "a.bmp"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");
  std::ifstream file(folder / "file.png", std::ios::binary);
  // The empty braces make an end iterator, so the whole file is read.
  EXPECT_EQ(piped.out, std::string(std::istreambuf_iterator<char>(file), {}));

  // The value is joined with an equals sign here and stood apart above; both forms mean standard
  // output.
  const Outcome terminal = Command({"-c10", "--png=-", folder / "a.bmp"}, 4, {}, true, 80);
  EXPECT_EQ(terminal.status, 2);
  EXPECT_EQ(terminal.out, "");
  EXPECT_EQ(
      terminal.err,
      "glyphorama-art: --png -: standard output is a terminal; send it to a file or a pipe\n");
}

// An output that would replace a picture of the run, or a PNG that would
// replace a file that is no PNG, is refused before anything is converted,
// and the file stays as it was.
TEST_F(ArtCommandTest, NoOutputReplacesAPictureOrAFileThatIsNoPng) {
  fs::create_directories(folder / "out");
  const std::string picture = Picture(40, 40, 1);
  WriteFile(folder / "sunset.bmp", picture);
  WriteFile(folder / "beach.bmp", Picture(40, 40, 2));
  WriteFile(folder / "notes.txt", "my notes");
  // A hard link is a second name of the same file. Comparing paths as text would miss that writing
  // to it destroys the picture.
  fs::create_hard_link(folder / "beach.bmp", folder / "beach-link.png");
  WriteFile(folder / "out/beach.bmp.png", "not a png");
  WriteFile(folder / "beach.bmp.png", picture);  // a picture that happens to end in .png
  // Opening a pipe for writing waits for a reader, and there is none, so a command that opened it
  // would hang here.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string refused;
  };
  const Case cases[] = {
      {"the PNG named after another picture",
       {"-c", "10", "--png", folder / "sunset.bmp", folder / "beach.bmp"},
       folder / "sunset.bmp"},
      {"the PNG named after its own picture",
       {"--png", folder / "beach.bmp", folder / "beach.bmp"},
       folder / "beach.bmp"},
      {"the PNG another name of its picture",
       {"--png", folder / "beach-link.png", folder / "beach.bmp"},
       folder / "beach-link.png"},
      {"the PNG over a text",
       {"--png=" + folder / "notes.txt", folder / "beach.bmp"},
       folder / "notes.txt"},
      {"the PNG over a named pipe",
       {"--png", folder / "pipe", folder / "beach.bmp"},
       folder / "pipe"},
      {"a PNG of a folder over a file that is no PNG",
       {"-o", folder / "out", "--png", folder / "beach.bmp"},
       folder / "out/beach.bmp.png"},
      {"a PNG of a folder over a picture of the run",
       {"-o", folder.Path(), "--png", folder / "beach.bmp", folder / "beach.bmp.png"},
       folder / "beach.bmp.png"},
  };
  // A refused run changes nothing, so the cases share their files without being set up again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = Command(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("glyphorama-art: " + c.refused + ": ")) << run.err;
    // One line feed means a single message, without the hint to try --help that other refusals of
    // status 2 add.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(folder / "sunset.bmp"), picture);
  EXPECT_EQ(read(folder / "notes.txt"), "my notes");
  EXPECT_EQ(read(folder / "out/beach.bmp.png"), "not a png");
  EXPECT_FALSE(fs::exists(folder / "beach.bmp.txt"));  // nothing converted
  // Still a pipe, so no regular file was put in its place.
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));

  // A PNG of an earlier run is replaced.
  ASSERT_EQ(Command({"-c", "10", "--png", folder / "old.png", folder / "beach.bmp"}).status, 0);
  const Outcome again = Command({"-c", "20", "--png", folder / "old.png", folder / "beach.bmp"});
  EXPECT_EQ(again.status, 0) << again.err;
  // The first run at 10 columns made a PNG 20 pixels wide; 40 shows that the second one replaced
  // it.
  EXPECT_EQ(fakes::ReadPng(folder / "old.png").Width(), 20 * 2);
}

// The progress line is drawn on a terminal, but never into art on that
// same terminal, and never with --quiet. A clock that moves ten seconds at
// each look makes every update draw.
TEST_F(ArtCommandTest, ProgressShowsOnlyOnATerminalApartFromTheArt) {
  for (const char* name : {"a.bmp", "b.bmp", "c.bmp"}) WriteFile(folder / name, Picture(40, 40, 1));
  struct Case {
    const char* what;
    bool outTerminal, shared;
    std::vector<std::string> extra;
    bool shows;
  };
  const Case cases[] = {
      {"art piped, progress on the terminal", false, false, {}, true},
      {"art on another terminal", true, false, {}, true},
      {"art on the same terminal", true, true, {}, false},
      {"art into files, progress on the terminal the text is not on",
       true,
       true,
       {"-o", folder / "out"},
       true},
      {"quiet", false, false, {"--quiet"}, false},
      {"quiet, short", false, false, {"-q"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ostringstream out, err;
    std::istringstream in;
    // Starts anew for each case. The clock below changes it by reference, so it must live until
    // the run is over.
    auto now = ProgressLine::Clock::time_point();
    CommandIo io{out, err, in, c.outTerminal, 80, true, 2};
    io.outAndErrShareTerminal = c.shared;
    io.clock = [&now] { return now += std::chrono::seconds(10); };
    std::vector<std::string> args = {"-c", "10", folder / "a.bmp", folder / "b.bmp",
                                     folder / "c.bmp"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    // The text goes to out even where a case calls it a terminal; the flags alone tell the command
    // what its streams are.
    EXPECT_EQ(RunArtCommand(args, services, io), 0) << err.str();
    if (c.shows) {
      EXPECT_NE(err.str().find("glyphorama-art: 3/3 pictures"), std::string::npos) << err.str();
      // The return goes to the start of the line and the escape sequence clears it to its end, so
      // the terminal is left with an empty line.
      EXPECT_TRUE(err.str().ends_with("\r\x1b[K")) << "wiped at the end";
    } else {
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST_F(ArtCommandTest, NamesComeBeforeEachPicturesArtOnStandardOutput) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  WriteFile(folder / "b.bmp", Picture(60, 40, 2));
  const std::string a = SaverArt(folder / "a.bmp", 10), b = SaverArt(folder / "b.bmp", 10);
  const Outcome plain = Command({"-c", "10", folder / "a.bmp", folder / "b.bmp"});
  EXPECT_EQ(plain.out, a + "\n" + b);
  // Standard input gets the picture of a.bmp, so its art must be a again, under a name of its own
  // in place of a path.
  const Outcome named = Command({"-c", "10", "--names", folder / "a.bmp", folder / "b.bmp", "-"}, 4,
                                Picture(40, 40, 1));
  EXPECT_EQ(named.status, 0) << named.err;
  // The heading does not replace the blank line between pictures; it comes after it.
  EXPECT_EQ(named.out, "==> " + folder / "a.bmp" + " <==\n" + a + "\n==> " + folder / "b.bmp" +
                           " <==\n" + b + "\n==> standard input <==\n" + a);
  // With --crlf the heading line ends like the rows do.
  const Outcome crlf = Command({"-c", "10", "--names", "--crlf", folder / "a.bmp"});
  EXPECT_TRUE(crlf.out.starts_with("==> " + folder / "a.bmp" + " <==\r\n")) << crlf.out;
}

// A font file that is missing or no font stops the run before any
// picture; a family the system lacks gives one warning naming the face
// that prints instead, and the art.
TEST_F(ArtCommandTest, AFontThatIsNotThereIsToldAndAFileThatIsNoneRefused) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  WriteFile(folder / "font.fnt", "fake font, the real thing");
  WriteFile(folder / "passwd", "root:x:0:0:root:/root:/bin/bash\n");
  services.families = {"Fake Mono", "Lucida Console"};
  struct Case {
    std::string font;
    int status;
    std::string err;
  };
  // A name with a folder in it is looked up as a file and stops the run with 2 when that fails. A
  // bare name is a family, and a missing one only warns.
  const Case cases[] = {
      {folder / "font.fnt", 0, ""},
      {"Lucida Console", 0, ""},
      {folder / "no/such.ttf", 2, "glyphorama-art: " + folder / "no/such.ttf" + ": No such file or directory\n"},
      {folder / "passwd", 2, "glyphorama-art: " + folder / "passwd" + ": not a font\n"},
      {"NoSuchFont", 0, "glyphorama-art: warning: NoSuchFont: no such font family; the art is printed in Fake Mono\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    const Outcome run = Command({"-c", "10", "--font", c.font, folder / "a.bmp"});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    // The fake text service draws with the same cell and inks whatever the font, so a run that
    // goes on gives the same art in each case.
    EXPECT_EQ(run.out, c.status == 0 ? SaverArt(folder / "a.bmp", 10) : "");
  }
  // The default face stands in without a word, as documented.
  services.families = {"Fake Mono"};
  EXPECT_EQ(Command({"-c", "10", folder / "a.bmp"}).err, "");
  // --quiet drops the warning about a family that is not there.
  EXPECT_EQ(Command({"-c", "10", "-q", "--font", "NoSuchFont", folder / "a.bmp"}).err, "");
}

// A folder without pictures is a warning; a picture that fails keeps the
// outputs an earlier run left, and names them.
TEST_F(ArtCommandTest, BatchesWarnOfEmptyFoldersAndNameOutputsLeftFromBefore) {
  fs::create_directories(folder / "empty/sub");
  WriteFile(folder / "empty/sub/notes.txt", "not a picture by its name");
  fs::create_directories(folder / "in");
  WriteFile(folder / "in/a.bmp", Picture(40, 40, 1));
  WriteFile(folder / "in/b.bmp", Picture(40, 40, 2));
  const std::string out = folder / "out";
  // Leaves a text and a PNG for both pictures, which the second run then finds as earlier outputs.
  ASSERT_EQ(Command({"-c", "10", "-r", "-o", out, "--png", folder / "in"}).status, 0);
  const std::string oldText = fakes::ReadAll(out + "/a.bmp.txt");
  WriteFile(folder / "in/a.bmp", "damaged now");
  // With its PNG gone, b.bmp has one output left and a.bmp two, so one run shows both wordings,
  // "is left" and "are left".
  fs::remove(out + "/b.bmp.png");
  WriteFile(folder / "in/b.bmp", "damaged too");

  // The status of 1 comes from the damaged pictures. The warning about the empty folder does not
  // cause it, as the quiet run below shows by ending with 0.
  const Outcome run = Command({"-c", "10", "-r", "-o", out, "--png", folder / "empty", folder / "in"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "glyphorama-art: warning: " + folder / "empty" +
                         ": no pictures in this folder or below it\n" +
                         "glyphorama-art: " + folder / "in/a.bmp" +
                         ": not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF) (" + out +
                         "/a.bmp.txt and " + out + "/a.bmp.png are left from an earlier run)\n" +
                         "glyphorama-art: " + folder / "in/b.bmp" +
                         ": not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF) (" + out +
                         "/b.bmp.txt is left from an earlier run)\n");
  EXPECT_EQ(fakes::ReadAll(out + "/a.bmp.txt"), oldText);  // nothing removed

  const Outcome quiet = Command({"-q", "-r", folder / "empty"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
}

// One output left is told as one, whatever words its folder's name holds.
TEST_F(ArtCommandTest, OneOutputLeftFromBeforeIsToldAsOneInAnyFolder) {
  // The name contains " and ", the word that joins two outputs in the message. A wording chosen by
  // searching the finished text for it would wrongly say "are left".
  const std::string out = folder / "rock and roll";
  fs::create_directories(out);
  // Written by hand, as no earlier run is needed: a file under the output's name is enough to be
  // reported.
  WriteFile(out + "/a.bmp.txt", "an earlier run's art");
  WriteFile(folder / "a.bmp", "damaged now");
  const Outcome run = Command({"-c", "10", "-o", out, folder / "a.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "glyphorama-art: " + folder / "a.bmp" +
                         ": not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF) (" + out +
                         "/a.bmp.txt is left from an earlier run)\n");
}

// A loader out of file descriptors fails that picture with the reason, not
// as damage, and the run goes on.
TEST_F(ArtCommandTest, ALoaderOutOfFileDescriptorsSaysSoAndTheRunGoesOn) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  WriteFile(folder / "b.bmp", Picture(40, 40, 2));
  WriteFile(folder / "c.bmp", Picture(40, 40, 3));
  // The loader fails at this one path, so the pictures before and after it show that the shortage
  // is not carried over.
  services.outOfDescriptorsAt = folder / "b.bmp";
  const Outcome run = Command({"-c", "10", folder / "a.bmp", folder / "b.bmp", folder / "c.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "glyphorama-art: " + folder / "b.bmp" +
                         ": cannot be decoded now: Too many open files (too many files open at once)\n");
  // The failed picture leaves no gap: one blank line stands between the first and the third.
  EXPECT_EQ(run.out, SaverArt(folder / "a.bmp", 10) + "\n" + SaverArt(folder / "c.bmp", 10));
}

// A sound file its decoder refuses (a library missing) is told by the
// decoder's reason, not as damage.
TEST_F(ArtCommandTest, AFileTheDecoderRefusesIsToldByTheDecodersReason) {
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  // The file itself is a complete picture; the refusal comes from the loader, so a message about
  // damage would be wrong.
  services.refusedAt = folder / "a.bmp";
  const Outcome run = Command({"-c", "10", folder / "a.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "glyphorama-art: " + folder / "a.bmp" +
                         ": cannot be decoded: " + FakeBmpLoader::kRefusal + "\n");
}

TEST_F(ArtCommandTest, AnOutputFolderThatCannotBeMadeFails) {
  // A regular file stands where the output folder should be made, so making it must fail.
  WriteFile(folder / "file", "x");
  WriteFile(folder / "a.bmp", Picture(40, 40, 1));
  const Outcome run = Command({"-o", folder / "file", folder / "a.bmp"});
  // The command line is in order and the failure comes from the disk, so the status is 1 and not
  // 2.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("glyphorama-art: " + folder / "file" + ": ")) << run.err;
}

}  // namespace
}  // namespace glyph::art
