/*
 * Runs the command line parser over tables of argument lists, with no hack started and no display
 * needed. A good line must come back with an empty error, after which its own check reads the
 * parsed options; a bad line only has to come back with some error text. The last test reads the
 * settings page as plain text and feeds the switches found there to the same parser, so a switch
 * or kind changed on one side alone makes it fail.
 */
#include "x11/options/hack_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalog/picture_extensions.h"

namespace glyph::x11 {
namespace {

using Args = std::vector<std::string>;
using Kinds = std::set<std::string>;

// The check is a plain function pointer, so its lambda can capture nothing and compares with
// constants or with what it builds itself.
struct GoodCase {
  const char* name;
  Args arguments;
  void (*check)(const HackOptions&);
};

// Lines the program must understand, with what each must set. What a line
// without options does is HackTest.WithoutOptionsItRunsTheWindowsProgramsDefaults.
TEST(HackOptionsTest, UnderstandsTheLinesItIsGiven) {
  const GoodCase cases[] = {
      {"the daemon's line", {"-root"}, [](const HackOptions& o) { EXPECT_TRUE(o.root); }},
      {"the preview's line",
       {"--root", "--window-id", "0x2a00007"},
       [](const HackOptions& o) {
         EXPECT_TRUE(o.root);
         EXPECT_EQ(o.windowId, "0x2a00007");
       }},
      {"one dash and two alike",
       {"-fades", "5", "--fade-speed", "40", "-random"},
       [](const HackOptions& o) {
         EXPECT_EQ(o.fades, 5);
         EXPECT_EQ(o.fadeSpeed, 40);
         EXPECT_TRUE(o.random);
       }},
      {"value after =",
       {"--fades=0", "--folder=/a b/c"},
       [](const HackOptions& o) {
         EXPECT_EQ(o.fades, 0);
         EXPECT_EQ(o.folder, "/a b/c");
       }},
      {"a folder with a wrapped blank stays as given",
       {"--folder", "/x/My\n\t\tPictures"},
       [](const HackOptions& o) { EXPECT_EQ(o.folder, "/x/My\n\t\tPictures"); }},
      {"kinds in any order and case",
       {"--kinds", "WMF,jpeg"},
       [](const HackOptions& o) {
         // The assertion guards the dereference below, but leaves only this lambda, not the test.
         // The set holds names of kinds, not the words typed: "WMF,jpeg" gives wmf and jpg.
         ASSERT_TRUE(o.kinds);
         EXPECT_EQ(*o.kinds, (Kinds{"jpg", "wmf"}));
       }},
      {"check boxes leave kinds out",
       {"--no-gif", "-no-wmf", "--no-heic"},
       [](const HackOptions& o) {
         // This list is written out by hand as the whole table less gif, wmf and heic, so a kind
         // added to the table has to be added here too.
         EXPECT_EQ(KindsToShow(o), (Kinds{"avif", "bmp", "jpg", "png", "webp"}));
       }},
      {"switches off after a list",
       {"--kinds", "bmp,gif", "--no-bmp"},
       [](const HackOptions& o) { EXPECT_EQ(KindsToShow(o), (Kinds{"gif"})); }},
      {"every kind of the extension table by default",
       {},
       [](const HackOptions& o) {
         // Built from the table, so this case follows a new kind by itself. The look for jpg keeps
         // an empty table from passing as equal to an empty result.
         Kinds all;
         for (const std::string_view kind : PictureKindNames()) all.emplace(kind);
         EXPECT_EQ(KindsToShow(o), all);
         EXPECT_TRUE(all.contains("jpg"));
       }},
      {"the hack options every hack may get",
       {"-mono", "-install", "-noinstall", "-visual", "default", "-fps", "-no-fps", "-pair",
        "-display", ":3", "-sync"},
       [](const HackOptions& o) {
         // The switches not checked here need only be accepted. -visual must swallow "default",
         // which would otherwise be refused as a bare word.
         EXPECT_EQ(o.display, ":3");
         EXPECT_TRUE(o.sync);
       }},
      {"an own window",
       {"--window", "--geometry", "640x480+10+20", "--fullscreen"},
       [](const HackOptions& o) {
         EXPECT_TRUE(o.ownWindow);
         EXPECT_EQ(o.geometry, "640x480+10+20");
         EXPECT_TRUE(o.fullscreen);
       }},
      {"font and verbose",
       {"--font", "/usr/share/fonts/x.ttf", "--verbose"},
       [](const HackOptions& o) {
         EXPECT_EQ(o.font, "/usr/share/fonts/x.ttf");
         EXPECT_TRUE(o.verbose);
       }},
      {"negative fade speed is kept for the saver to treat",
       {"--fade-speed", "-5"},
       [](const HackOptions& o) { EXPECT_EQ(o.fadeSpeed, -5); }},
      {"help", {"-h"}, [](const HackOptions& o) { EXPECT_TRUE(o.help); }},
      {"a duration and a fade in seconds",
       {"--duration", "8", "--fade-time", "0.52"},
       [](const HackOptions& o) {
         EXPECT_EQ(o.durationSeconds, 8);
         // 0.52 s is 520 ms, and 520 / 26 = 20; the 26 s of the next case give 26000 / 26 = 1000.
         EXPECT_EQ(o.fadeSpeed, 20);  // a 26th of the fade
       }},
      {"the slowest fade the settings page gives",
       {"--fade-time=26"},
       [](const HackOptions& o) { EXPECT_EQ(o.fadeSpeed, 1000); }},
      {"the other switches",
       {"--no-subfolders", "--invert", "--fit"},
       [](const HackOptions& o) {
         EXPECT_TRUE(o.noSubfolders);
         EXPECT_TRUE(o.invert);
         EXPECT_TRUE(o.fit);
       }},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedOptions parsed = ParseHackOptions(c.arguments);
    // Options are looked at only once the line was understood. A refused line ends the whole test
    // here, so the cases after it do not run.
    ASSERT_EQ(parsed.error, "");
    c.check(parsed.options);
  }
}

struct BadCase {
  const char* name;
  Args arguments;
};

TEST(HackOptionsTest, RefusesLinesItCannotUnderstand) {
  // 40000 lies above 32767, the largest signed 16-bit number, while -5 is a good fade speed: a
  // value may begin with a dash, and -1 is refused for being a negative duration.
  const BadCase cases[] = {
      {"unknown option", {"--sparkle"}},
      {"a bare word", {"pictures"}},
      {"a lone dash", {"-"}},
      {"missing value", {"--folder"}},
      {"missing value of a hack option", {"-visual"}},
      {"fades not a number", {"--fades", "three"}},
      {"fades with trailing text", {"--fades", "3x"}},
      {"fade speed past 16 bits", {"--fade-speed", "40000"}},
      {"unknown kind", {"--kinds", "bmp,tiff"}},
      {"empty kind", {"--kinds", "bmp,,gif"}},
      {"value on a switch", {"--random=yes"}},
      {"a negative duration", {"--duration", "-1"}},
      {"a duration in fractions", {"--duration", "2.5"}},
      {"a fade of no time", {"--fade-time", "0"}},
      {"a fade time that is no number", {"--fade-time", "fast"}},
      {"no kind that exists", {"--no-tiff"}},
      {"a switch off without its kind", {"--no-"}},
  };
  for (const BadCase& c : cases) {
    // An expectation, not an assertion, so one line wrongly accepted does not hide the others; the
    // wording of the error is left open.
    EXPECT_NE(ParseHackOptions(c.arguments).error, "") << c.name;
  }
}

// The settings page has one check box per kind, each leaving its kind out
// with the switch the hack knows, and every switch a box sets is the hack's.
TEST(HackSettingsPageTest, OneCheckBoxPerKind) {
  std::ifstream in(GLYPH_HACK_SETTINGS_PAGE);
  // The extra parentheses round the first iterator keep this from being read as the declaration of
  // a function.
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A page that could not be opened reads as empty, and the loop below would then find no switch
  // and pass.
  ASSERT_FALSE(page.empty());
  const std::string unsetMark = "arg-unset=\"";
  for (std::size_t at = 0; (at = page.find(unsetMark, at)) != std::string::npos; ++at) {
    const std::size_t from = at + unsetMark.size();
    // Takes what stands between the quotes: arg-unset="--no-gif" gives --no-gif. It is parsed as a
    // single argument, so a switch that wants its value as a separate word would fail here.
    const std::string argument = page.substr(from, page.find('"', from) - from);
    EXPECT_EQ(ParseHackOptions({argument}).error, "") << argument;
  }
  const std::vector<std::string_view> kinds = PictureKindNames();
  for (const std::string_view kind : kinds) {
    const std::string box = "<boolean id=\"" + std::string(kind) + "\"";
    const std::size_t at = page.find(box);
    ASSERT_NE(at, std::string::npos) << kind;
    const std::string unset = "arg-unset=\"--no-" + std::string(kind) + "\"";
    // The switch must stand before the first "/>" after the box's id, hence in the same element.
    // If it is nowhere, find gives npos, the largest size_t, which is less than nothing and so
    // fails.
    EXPECT_LT(page.find(unset, at), page.find("/>", at)) << kind;
  }
}

}  // namespace
}  // namespace glyph::x11
