#include "art/command/options.h"

#include <gtest/gtest.h>

namespace glyph::art {
namespace {

struct GoodCase {
  const char* name;
  std::vector<std::string> args;
  std::function<bool(const Options&)> holds;
};

TEST(OptionsTest, GoodCommandLines) {
  const GoodCase cases[] = {
      {"defaults", {"a.jpg"},
       [](const Options& o) {
         return o.pictures == std::vector<std::string>{"a.jpg"} && o.columns == 0 &&
                o.font == "Lucida Console" && o.points == 4 && o.charset == Charset::kCp437 &&
                !o.invert && !o.crlf && !o.recursive && o.pngFile.empty() && !o.pngEach &&
                o.outputDir.empty();
       }},
      {"value as next argument", {"--columns", "80", "a.jpg"},
       [](const Options& o) { return o.columns == 80; }},
      {"value after =", {"--columns=120", "a.jpg"},
       [](const Options& o) { return o.columns == 120; }},
      {"short option", {"-c", "7", "a.jpg"}, [](const Options& o) { return o.columns == 7; }},
      {"font and points", {"--font", "/fonts/x.ttf", "--points=9", "a"},
       [](const Options& o) { return o.font == "/fonts/x.ttf" && o.points == 9; }},
      {"ascii", {"--charset", "ascii", "a"},
       [](const Options& o) { return o.charset == Charset::kAscii; }},
      {"flags", {"--invert", "--crlf", "-r", "dir"},
       [](const Options& o) { return o.invert && o.crlf && o.recursive; }},
      {"png file", {"--png", "out.png", "a.jpg"},
       [](const Options& o) {
         return o.pngFile == "out.png" && !o.pngEach && o.pictures.size() == 1;
       }},
      {"png beside each text with --output, in any order", {"--png", "a.jpg", "b.gif", "-o", "out"},
       [](const Options& o) {
         return o.pngEach && o.pngFile.empty() && o.outputDir == "out" && o.pictures.size() == 2;
       }},
      {"standard input", {"-"}, [](const Options& o) { return o.pictures == std::vector<std::string>{"-"}; }},
      {"-- ends the options", {"--", "--invert", "-c"},
       [](const Options& o) {
         return !o.invert && o.pictures == std::vector<std::string>{"--invert", "-c"};
       }},
      {"help needs no picture", {"--help"}, [](const Options& o) { return o.help; }},
      {"version needs no picture", {"-V"}, [](const Options& o) { return o.version; }},
      {"largest columns", {"--columns", "10000", "a"}, [](const Options& o) { return o.columns == 10000; }},
  };
  for (const GoodCase& c : cases) {
    const ParsedOptions parsed = ParseOptions(c.args);
    EXPECT_EQ(parsed.error, "") << c.name;
    EXPECT_TRUE(c.holds(parsed.options)) << c.name;
  }
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;
};

TEST(OptionsTest, UsageErrorsSayWhatIsWrong) {
  const BadCase cases[] = {
      {"no picture", {}, "no picture given"},
      {"only options", {"--invert"}, "no picture given"},
      {"unknown long", {"--colour", "a"}, "unknown option --colour"},
      {"unknown long with value", {"--colour=red", "a"}, "unknown option --colour"},
      {"unknown short", {"-x", "a"}, "unknown option -x"},
      {"bundled shorts are not taken", {"-ri", "a"}, "unknown option -ri"},
      {"missing value", {"a", "--columns"}, "--columns needs a value"},
      {"value for a flag", {"--invert=yes", "a"}, "--invert takes no value"},
      {"columns zero", {"--columns", "0", "a"}, "--columns takes a whole number from 1 to 10000"},
      {"columns too many", {"--columns", "10001", "a"}, "--columns takes a whole number from 1 to 10000"},
      {"columns not a number", {"--columns", "12x", "a"}, "--columns takes a whole number from 1 to 10000"},
      {"columns negative", {"--columns=-5", "a"}, "--columns takes a whole number from 1 to 10000"},
      {"points zero", {"--points", "0", "a"}, "--points takes a whole number from 1 to 200"},
      {"points fraction", {"--points", "4.5", "a"}, "--points takes a whole number from 1 to 200"},
      {"charset", {"--charset", "latin1", "a"}, "--charset takes cp437 or ascii, not 'latin1'"},
      {"empty font", {"--font=", "a"}, "--font takes a font name or a font file"},
      {"png for two pictures", {"--png", "x.png", "a", "b"},
       "--png FILE takes exactly one picture (use --output DIR --png for many)"},
      {"png for a folder", {"--png", "x.png", "-r", "dir"},
       "--png FILE takes one picture, not folders (use --output DIR --png)"},
      {"png without file", {"a.jpg", "--png"}, "--png needs a value"},
  };
  for (const BadCase& c : cases) {
    EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.name;
  }
}

}  // namespace
}  // namespace glyph::art
