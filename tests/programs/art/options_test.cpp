/*
 * Checks how a list of command line words becomes options, or the one message that refuses it. Two
 * tables drive the work: one pairs accepted command lines with a condition on the resulting
 * options, the other pairs refused ones with the exact error text. Each test walks its table and
 * calls ParseOptions afresh for each row, so no state passes between rows and their order does not
 * matter. The accepted rows also fix the limits from inside, such as 10000 columns, while the
 * refused rows fix them from outside, such as 10001.
 */
#include "art/command/options.h"

#include <gtest/gtest.h>

namespace glyph::art {
namespace {

// One accepted command line. A new rule about accepted words needs only a new row, as the loop in
// the test treats all rows alike.
struct GoodCase {
  // Printed when a check fails. It is the only thing that tells rows apart in the output, so keep
  // it distinct.
  const char* name;
  // The words after the program's name: a row of just "a.jpg" must give one picture, so the first
  // word already counts.
  std::vector<std::string> args;
  // Looks only at the fields its row is about. A field it leaves out may hold anything without
  // failing the row, so a side effect that matters has to be named in the condition.
  std::function<bool(const Options&)> holds;
};

// Shows that accepted lines give no error and the expected fields. Rows differing in one detail
// belong together: "-c5", "-c 5" bundled as "-ic 5", "--columns=120" and "--colu 7" reach the same
// field by different spellings.
TEST(OptionsTest, GoodCommandLines) {
  // "--colo" is accepted although it begins both --colour and --color, because the two set the
  // same field. Values are taken as they come, even when they look like options: in "-f -c a" the
  // font is "-c" and columns stay 0. For a repeated option the last one wins, also after a
  // picture: "-c 5 --columns=9 a -c7" gives 7.
  const GoodCase cases[] = {
      {"defaults",
       {"a.jpg"},
       [](const Options& o) {
         // Zero columns, rows or points stand for "not given". A user cannot produce them, since
         // the refused rows turn away 0 for --columns and --points and a zero row count in --size.
         // Fitting to the terminal is the one flag here that starts out true.
         return o.pictures == std::vector<std::string>{"a.jpg"} && o.columns == 0 && o.rows == 0 &&
                o.font.empty() && o.points == 0 && o.charset == Charset::kCp437 && !o.saver &&
                o.background == Background::kAuto && !o.invert && o.colour == ColourMode::kAuto &&
                o.match == GlyphMatch::kShape && !o.absoluteGreys && o.fitTerminal && !o.crlf &&
                !o.recursive && o.pngFile.empty() && !o.pngEach && o.outputDir.empty();
       }},
      {"the saver's look",
       {"--saver", "a.jpg"},
       [](const Options& o) { return o.saver && o.font.empty() && o.points == 0; }},
      {"rows alone",
       {"--rows", "30", "a.jpg"},
       [](const Options& o) { return o.rows == 30 && o.columns == 0; }},
      {"size gives both",
       {"--size=100x40", "a.jpg"},
       [](const Options& o) { return o.columns == 100 && o.rows == 40; }},
      {"size short and with a capital X",
       {"-s", "7X3", "a.jpg"},
       [](const Options& o) { return o.columns == 7 && o.rows == 3; }},
      {"backgrounds",
       {"--background", "light", "a.jpg"},
       [](const Options& o) { return o.background == Background::kLight && !o.invert; }},
      {"invert is the dark background",
       {"-i", "a.jpg"},
       [](const Options& o) { return o.background == Background::kDark && o.invert; }},
      {"a later background replaces --invert",
       {"-i", "--background=auto", "a.jpg"},
       [](const Options& o) { return o.background == Background::kAuto; }},
      {"colour modes, either spelling",
       {"--color", "256", "a.jpg"},
       [](const Options& o) { return o.colour == ColourMode::k256; }},
      {"truecolor",
       {"--colour=truecolor", "a.jpg"},
       [](const Options& o) { return o.colour == ColourMode::kTruecolor; }},
      {"no colour",
       {"--colour", "none", "a.jpg"},
       [](const Options& o) { return o.colour == ColourMode::kNone; }},
      {"truecolor's other spellings",
       {"--colour=none", "--colour", "truecolour", "a.jpg"},
       [](const Options& o) { return o.colour == ColourMode::kTruecolor; }},
      {"a beginning of both spellings",
       {"--colo", "256", "a.jpg"},
       [](const Options& o) { return o.colour == ColourMode::k256; }},
      {"24bit",
       {"--colour=none", "--colour", "24bit", "a.jpg"},
       [](const Options& o) { return o.colour == ColourMode::kTruecolor; }},
      {"each word replaces the one before",
       {"--colour=none", "--colour=auto", "--match=tone", "--match=shape", "--charset=ascii",
        "--charset=cp437", "--background=light", "--background=dark", "a.jpg"},
       [](const Options& o) {
         // The first word of each pair differs from the default, so a parser that ignored the
         // second would fail here. Naming the dark background leaves invert false, whereas -i sets
         // both the dark background and invert.
         return o.colour == ColourMode::kAuto && o.match == GlyphMatch::kShape &&
                o.charset == Charset::kCp437 && o.background == Background::kDark && !o.invert;
       }},
      {"tone matching, absolute greys, no fitting",
       {"--match", "tone", "--absolute-greys", "--no-fit", "a.jpg"},
       [](const Options& o) {
         // Unlike the other flags, --no-fit clears a field that starts as true.
         return o.match == GlyphMatch::kTone && o.absoluteGreys && !o.fitTerminal;
       }},
      {"value as next argument",
       {"--columns", "80", "a.jpg"},
       [](const Options& o) { return o.columns == 80; }},
      {"value after =",
       {"--columns=120", "a.jpg"},
       [](const Options& o) { return o.columns == 120; }},
      {"short option", {"-c", "7", "a.jpg"}, [](const Options& o) { return o.columns == 7; }},
      {"font and points",
       {"--font", "/fonts/x.ttf", "--points=9", "a"},
       [](const Options& o) { return o.font == "/fonts/x.ttf" && o.points == 9; }},
      {"ascii",
       {"--charset", "ascii", "a"},
       [](const Options& o) { return o.charset == Charset::kAscii; }},
      {"flags",
       {"--invert", "--crlf", "-r", "dir"},
       [](const Options& o) { return o.invert && o.crlf && o.recursive; }},
      {"png file",
       {"--png", "out.png", "a.jpg"},
       [](const Options& o) {
         // Without --output, the word after --png is its file. The count of one picture shows that
         // "out.png" was not also kept as a picture.
         return o.pngFile == "out.png" && !o.pngEach && o.pictures.size() == 1;
       }},
      {"png beside each text with --output, in any order",
       {"--png", "a.jpg", "b.gif", "-o", "out"},
       [](const Options& o) {
         // Here "a.jpg" follows --png yet stays a picture, because -o appears later. What --png
         // means therefore depends on the whole command line, and it cannot be settled when the
         // word is first met.
         return o.pngEach && o.pngFile.empty() && o.outputDir == "out" && o.pictures.size() == 2;
       }},
      {"standard input",
       {"-"},
       [](const Options& o) { return o.pictures == std::vector<std::string>{"-"}; }},
      {"-- ends the options",
       {"--", "--invert", "-c"},
       [](const Options& o) {
         // After "--" even "-c" is a picture name. Read as an option, it would fail for want of a
         // value.
         return !o.invert && o.pictures == std::vector<std::string>{"--invert", "-c"};
       }},
      {"help needs no picture", {"--help"}, [](const Options& o) { return o.help; }},
      {"version needs no picture", {"-V"}, [](const Options& o) { return o.version; }},
      {"largest columns",
       {"--columns", "10000", "a"},
       [](const Options& o) { return o.columns == 10000; }},
      {"largest rows, the most art keeps",
       {"--rows", "8192", "a"},
       [](const Options& o) { return o.rows == 8192; }},
      {"largest size",
       {"--size", "10000x8192", "a"},
       [](const Options& o) { return o.columns == 10000 && o.rows == 8192; }},
      {"bundled flags", {"-ri", "dir"}, [](const Options& o) { return o.recursive && o.invert; }},
      {"bundled flags and a value attached",
       {"-ic5", "a"},
       [](const Options& o) { return o.invert && o.columns == 5; }},
      {"bundled flags and a value next",
       {"-ic", "5", "a"},
       [](const Options& o) {
         // The value letter stands last in the bundle, so it takes the next word. Checking the
         // pictures proves that "5" was used up and not left behind as a second picture.
         return o.invert && o.columns == 5 && o.pictures == std::vector<std::string>{"a"};
       }},
      {"short value attached", {"-c5", "a"}, [](const Options& o) { return o.columns == 5; }},
      {"short value that looks like an option",
       {"-f", "-c", "a"},
       [](const Options& o) { return o.font == "-c" && o.columns == 0; }},
      {"long value that looks like an option",
       {"--font", "--invert", "a"},
       [](const Options& o) { return o.font == "--invert" && !o.invert; }},
      {"unambiguous prefix",
       {"--colu", "7", "--inv", "a"},
       [](const Options& o) { return o.columns == 7 && o.invert; }},
      {"prefix with =", {"--colu=9", "a"}, [](const Options& o) { return o.columns == 9; }},
      {"the last of a repeated option",
       {"-c", "5", "--columns=9", "a", "-c7"},
       [](const Options& o) { return o.columns == 7 && o.pictures.size() == 1; }},
      {"png to standard output",
       {"--png", "-", "a.jpg"},
       [](const Options& o) {
         // A "-" after --png is its file, while a "-" standing alone is a picture, as the standard
         // input row shows.
         return o.pngFile == "-" && o.pictures == std::vector<std::string>{"a.jpg"};
       }},
      {"png flag with a shortened --output",
       {"--png", "a", "--out", "d"},
       [](const Options& o) { return o.pngEach && o.outputDir == "d"; }},
      {"png flag with -o bundled",
       {"--png", "-ro", "d", "x"},
       [](const Options& o) { return o.pngEach && o.recursive && o.outputDir == "d"; }},
  };
  // The EXPECT checks do not stop the loop, so one run reports each row that fails.
  for (const GoodCase& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.args);
    // An empty error means the line was accepted. Comparing it with "" rather than testing for
    // emptiness prints the unexpected message on failure.
    EXPECT_EQ(parsed.error, "") << c.name;
    // A failure names the row but not the field, since the condition gives a single bool.
    EXPECT_TRUE(c.holds(parsed.options)) << c.name;
  }
}

// One refused command line and the message it must give.
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  // The full text, not a part of it: rewording a message or changing a limit quoted in it means
  // changing the rows here too.
  const char* error;
};

// Shows that a refused line is explained in terms the user can act on, with the option's name and,
// for many values, the words or range it takes.
TEST(OptionsTest, UsageErrorsSayWhatIsWrong) {
  // Messages give the full name of a shortened option: "--colu" without a value is reported as
  // --columns. An unknown option is quoted without its value, so "--bogus=red" gives --bogus, and
  // inside the bundle "-rxi" only the letter x is blamed. The rows with both --png and --output
  // attach the file with "=", because a separate word would be read as a picture there.
  const BadCase cases[] = {
      {"no picture", {}, "no picture given"},
      {"only options", {"--invert"}, "no picture given"},
      {"unknown long", {"--bogus", "a"}, "unknown option --bogus"},
      {"unknown long with value", {"--bogus=red", "a"}, "unknown option --bogus"},
      {"a long option longer than its name", {"--columnsx=4", "a"}, "unknown option --columnsx"},
      {"unknown short", {"-x", "a"}, "unknown option -x"},
      {"unknown short in a bundle", {"-rxi", "a"}, "unknown option -x"},
      {"ambiguous prefix",
       {"--c", "4", "a"},
       "option --c is ambiguous (--columns, --charset, --colour, --color, --crlf)"},
      {"missing value", {"a", "--columns"}, "--columns needs a value"},
      {"missing value of a shortened name", {"a", "--colu"}, "--columns needs a value"},
      {"missing short value", {"a", "-c"}, "-c needs a value"},
      {"missing value at a bundle's end", {"a", "-ic"}, "-c needs a value"},
      {"empty value after =",
       {"--columns=", "a"},
       "--columns takes a whole number from 1 to 10000"},
      {"value for a shortened flag", {"--inv=yes", "a"}, "--invert takes no value"},
      {"png file with an output folder",
       {"--png=x.png", "-o", "out", "a"},
       "--png takes no FILE with --output (it writes a PNG beside each text file)"},
      {"png file after an output folder",
       {"-o", "out", "--png=x.png", "a"},
       "--png takes no FILE with --output (it writes a PNG beside each text file)"},
      {"value for a flag", {"--invert=yes", "a"}, "--invert takes no value"},
      {"size without rows",
       {"--size", "80", "a"},
       "--size takes COLUMNSxROWS, 1 to 10000 by 1 to 8192, such as 100x40, not '80'"},
      {"size of zero rows",
       {"--size", "80x0", "a"},
       "--size takes COLUMNSxROWS, 1 to 10000 by 1 to 8192, such as 100x40, not '80x0'"},
      {"size of more rows than art keeps",
       {"--size", "10x8193", "a"},
       "--size takes COLUMNSxROWS, 1 to 10000 by 1 to 8192, such as 100x40, not '10x8193'"},
      {"size of too many columns",
       {"--size", "10001x40", "a"},
       "--size takes COLUMNSxROWS, 1 to 10000 by 1 to 8192, such as 100x40, not '10001x40'"},
      {"rows more than art keeps",
       {"--rows", "8193", "a"},
       "--rows takes a whole number from 1 to 8192"},
      {"unknown background",
       {"--background", "grey", "a"},
       "--background takes light, dark or auto, not 'grey'"},
      {"unknown colour mode",
       {"--colour", "16", "a"},
       "--colour takes none, 256, truecolor or auto, not '16'"},
      {"unknown match", {"--match", "edges", "a"}, "--match takes shape or tone, not 'edges'"},
      {"the saver's rows follow its columns",
       {"--saver", "--rows", "5", "a"},
       "--saver takes its rows from the columns (no --rows or --size)"},
      {"columns zero", {"--columns", "0", "a"}, "--columns takes a whole number from 1 to 10000"},
      {"columns too many",
       {"--columns", "10001", "a"},
       "--columns takes a whole number from 1 to 10000"},
      {"columns not a number",
       {"--columns", "12x", "a"},
       "--columns takes a whole number from 1 to 10000"},
      {"columns negative", {"--columns=-5", "a"}, "--columns takes a whole number from 1 to 10000"},
      {"points zero", {"--points", "0", "a"}, "--points takes a whole number from 1 to 200"},
      {"points fraction", {"--points", "4.5", "a"}, "--points takes a whole number from 1 to 200"},
      {"charset", {"--charset", "latin1", "a"}, "--charset takes cp437 or ascii, not 'latin1'"},
      {"empty font", {"--font=", "a"}, "--font takes a font name or a font file"},
      {"png for two pictures",
       {"--png", "x.png", "a", "b"},
       "--png FILE takes exactly one picture (use --output DIR --png for many)"},
      {"png for a folder",
       {"--png", "x.png", "-r", "dir"},
       "--png FILE takes one picture, not folders (use --output DIR --png)"},
      {"png without file", {"a.jpg", "--png"}, "--png needs a value"},
  };
  for (const BadCase& c : cases) {
    // Only the message is compared. What the options hold after an error is left open, so callers
    // should not rely on it.
    EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace glyph::art
