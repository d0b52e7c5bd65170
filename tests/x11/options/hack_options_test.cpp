#include "x11/options/hack_options.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalog/picture_extensions.h"

namespace glyph::x11 {
namespace {

using Args = std::vector<std::string>;
using Kinds = std::set<std::string>;

struct GoodCase {
  const char* name;
  Args arguments;
  void (*check)(const HackOptions&);
};

// Lines the program must understand, with what each must set.
TEST(HackOptionsTest, UnderstandsTheLinesItIsGiven) {
  const GoodCase cases[] = {
      {"nothing gives the defaults",
       {},
       [](const HackOptions& o) {
         EXPECT_TRUE(o.windowId.empty());
         EXPECT_FALSE(o.root);
         EXPECT_FALSE(o.folder);
         EXPECT_FALSE(o.fades);
         EXPECT_FALSE(o.fadeSpeed);
         EXPECT_FALSE(o.random);
         EXPECT_FALSE(o.kinds);
       }},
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
         ASSERT_TRUE(o.kinds);
         EXPECT_EQ(*o.kinds, (Kinds{"jpg", "wmf"}));
       }},
      {"check boxes leave kinds out",
       {"--no-gif", "-no-wmf"},
       [](const HackOptions& o) {
         EXPECT_EQ(KindsToShow(o), (Kinds{"bmp", "jpg"}));
       }},
      {"switches off after a list",
       {"--kinds", "bmp,gif", "--no-bmp"},
       [](const HackOptions& o) { EXPECT_EQ(KindsToShow(o), (Kinds{"gif"})); }},
      {"every kind of the extension table by default",
       {},
       [](const HackOptions& o) {
         Kinds all;
         for (const std::string_view kind : PictureKindNames()) all.emplace(kind);
         EXPECT_EQ(KindsToShow(o), all);
         EXPECT_TRUE(all.contains("jpg"));
       }},
      {"the hack options every hack may get",
       {"-mono", "-install", "-noinstall", "-visual", "default", "-fps", "-no-fps", "-pair",
        "-display", ":3"},
       [](const HackOptions& o) { EXPECT_EQ(o.display, ":3"); }},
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
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedOptions parsed = ParseHackOptions(c.arguments);
    ASSERT_EQ(parsed.error, "");
    c.check(parsed.options);
  }
}

struct BadCase {
  const char* name;
  Args arguments;
};

TEST(HackOptionsTest, RefusesLinesItCannotUnderstand) {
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
      {"no kind that exists", {"--no-tiff"}},
      {"a switch off without its kind", {"--no-"}},
  };
  for (const BadCase& c : cases) {
    EXPECT_NE(ParseHackOptions(c.arguments).error, "") << c.name;
  }
}

}  // namespace
}  // namespace glyph::x11
