/*
 * Checks how the picture folder is found without touching a real disk: a map stands in for the
 * paths that exist, another for the files that can be read. The steps are tested one by one, first
 * the folder option with its blanks, then the two configuration texts, and last the choice that
 * joins them. An empty optional means that a source names no folder, which is what lets the choice
 * go on to the next source.
 */
#include "x11/options/picture_folder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace glyph::x11 {
namespace {

// A made-up disk: the paths that exist and what they are.
PathProbe Disk(std::map<std::string, PathKind> paths) {
  // The map moves into the lambda, so the probe owns its paths. Only exact keys exist: a parent
  // such as "/p" is missing unless it is listed.
  return [paths = std::move(paths)](const std::string& path) {
    const auto found = paths.find(path);
    return found == paths.end() ? PathKind::kMissing : found->second;
  };
}

struct OptionCase {
  const char* name;
  const char* value;
  std::optional<std::string> expected;
};

TEST(PictureFolderTest, FolderOptionMeansAFolderOrTheFolderOfAFile) {
  // The folder with two blanks is there to show that a path must also be tried as given: squeezed
  // to "/p/two blanks" it would be missing. The wrapped values are the reverse, found only once
  // each run of blanks has become one space.
  const PathProbe disk = Disk({{"/p/My Pictures", PathKind::kFolder},
                               {"/p/My Pictures/cat.jpg", PathKind::kFile},
                               {"/home/u/Pictures", PathKind::kFolder},
                               {"/p/two  blanks", PathKind::kFolder}});
  const OptionCase cases[] = {
      {"a folder", "/p/My Pictures", "/p/My Pictures"},
      {"a file in it", "/p/My Pictures/cat.jpg", "/p/My Pictures"},
      {"wrapped inside the quotes", "/p/My\n\t\t\t   Pictures", "/p/My Pictures"},
      {"wrapped file path", "/p/My \n  Pictures/cat.jpg", "/p/My Pictures"},
      {"home", "~/Pictures", "/home/u/Pictures"},
      {"blanks that really are there are kept", "/p/two  blanks", "/p/two  blanks"},
      {"missing", "/p/nothing", std::nullopt},
  };
  for (const OptionCase& c : cases) {
    EXPECT_EQ(FolderForOption(c.value, "/home/u", disk), c.expected) << c.name;
  }
}

TEST(PictureFolderTest, SqueezeBlanksTurnsEachRunIntoOneSpace) {
  EXPECT_EQ(SqueezeBlanks("a \t\n b\r\nc  d"), "a b c d");
  EXPECT_EQ(SqueezeBlanks("plain"), "plain");
}

struct ResourceCase {
  const char* name;
  const char* text;
  std::optional<std::string> expected;
};

TEST(PictureFolderTest, ReadsImageDirectoryFromXScreenSaverResources) {
  // A backslash at the end of a line joins it to the next, so "/srv/" and "long" give "/srv/long".
  // The case named "missing" ends in such a backslash with no line after it, which the reader must
  // bear.
  const ResourceCase cases[] = {
      {"as the daemon writes it", "mode:\t\trandom\nimageDirectory:\t/home/u/Photos\n", "/home/u/Photos"},
      {"with a class prefix", "*imageDirectory: /srv/pics\n", "/srv/pics"},
      {"continued line", "imageDirectory: /srv/\\\nlong\n", "/srv/long"},
      {"comment", "! imageDirectory: /nope\n", std::nullopt},
      {"empty value", "imageDirectory:\n", std::nullopt},
      {"missing", "programs: \\\n  glyphorama --root \\n\\\n", std::nullopt},
      {"the last one counts", "imageDirectory: /a\nimageDirectory: /b\n", "/b"},
      {"a name that merely ends the same", "myimageDirectory: /x\n", std::nullopt},
  };
  for (const ResourceCase& c : cases) EXPECT_EQ(ImageDirectoryResource(c.text), c.expected) << c.name;
}

TEST(PictureFolderTest, ReadsXdgPicturesDir) {
  // The quotes are dropped and $HOME is replaced by the home folder passed in, not by the one in
  // the environment of the test.
  EXPECT_EQ(XdgPicturesDir("# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u"),
            "/home/u/Bilder");
  EXPECT_EQ(XdgPicturesDir("XDG_PICTURES_DIR=\"/data/pics\"\n", "/home/u"), "/data/pics");
  EXPECT_EQ(XdgPicturesDir("XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/u"), std::nullopt);
  EXPECT_EQ(XdgPicturesDir("XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"), "/home/u");
  // Another variable that begins with the same letters is not $HOME.
  EXPECT_EQ(XdgPicturesDir("XDG_PICTURES_DIR=\"$HOMEWORK/pics\"\n", "/home/u"), std::nullopt);
}

// Files maps a path to its content; a path left out is a file that cannot be read.
struct ChoiceCase {
  const char* name;
  std::optional<std::string> option;
  std::map<std::string, std::string> files;
  std::string expected;
};

// The order of the sources: the option, ~/.xscreensaver, user-dirs, ~/Pictures.
TEST(PictureFolderTest, ChoosesTheFolderFromTheFirstSourceThatNamesOne) {
  // Where a case holds two sources, both name a folder or the first one lacks the entry, so the
  // result shows which was used.
  const ChoiceCase cases[] = {
      {"option first", "/opt/p", {{"/h/.xscreensaver", "imageDirectory: /x\n"}}, "/opt/p"},
      {"then imageDirectory", std::nullopt,
       {{"/h/.xscreensaver", "imageDirectory: ~/Saved\n"},
        {"/h/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"}},
       "/h/Saved"},
      {"then the XDG folder", std::nullopt,
       {{"/h/.xscreensaver", "mode: one\n"},
        {"/h/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"}},
       "/h/Bilder"},
      {"else ~/Pictures", std::nullopt, {}, "/h/Pictures"},
  };
  for (const ChoiceCase& c : cases) {
    // Holds the case by reference, which is fine as the sources do not outlive this turn of the
    // loop.
    FolderSources sources{"/h", "/h/.config", [&c](const std::string& path) -> std::optional<std::string> {
                            const auto found = c.files.find(path);
                            if (found == c.files.end()) return std::nullopt;
                            return found->second;
                          }};
    // Only the option's folder is on this disk. The folders expected from the other sources are
    // not, so those are returned without having to exist.
    EXPECT_EQ(ChoosePictureFolder(c.option, sources, Disk({{"/opt/p", PathKind::kFolder}})),
              c.expected)
        << c.name;
  }
}

}  // namespace
}  // namespace glyph::x11
