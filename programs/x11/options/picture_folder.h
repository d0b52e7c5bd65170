#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace glyph::x11 {

// What a path is on the disk; the lookups below ask through this, so that
// they can be tried on a made-up disk.
enum class PathKind { kMissing, kFolder, kFile };
using PathProbe = std::function<PathKind(const std::string& path)>;
PathKind ProbeDisk(const std::string& path);

// Each run of blanks (spaces, tabs, line ends) becomes one space.
std::string SqueezeBlanks(std::string_view text);

// "~" or "~/..." with the home folder put in; other text unchanged.
std::string ExpandHome(std::string_view path, std::string_view home);

// The folder a --folder value means. The settings tool's chooser picks
// files, so a file means its folder. The settings tool also wraps long
// command lines at blanks, even inside a quoted path, so a path that does
// not exist is tried again with each run of blanks squeezed to one blank.
// Nothing when neither names a folder or a file.
std::optional<std::string> FolderForOption(std::string_view value, std::string_view home,
                                           const PathProbe& probe);

// The imageDirectory resource of an ~/.xscreensaver file (resource syntax:
// "imageDirectory: PATH", "!" comments, a backslash at the end of a line
// continues it). Nothing when it is missing or empty.
std::optional<std::string> ImageDirectoryResource(std::string_view resources);

// XDG_PICTURES_DIR of a user-dirs.dirs file ("$HOME/..." or an absolute
// path in double quotes). Nothing when it is missing.
std::optional<std::string> XdgPicturesDir(std::string_view userDirs, std::string_view home);

// Where the folder comes from when --folder is not given.
struct FolderSources {
  std::string home;              // $HOME
  std::string configHome;        // $XDG_CONFIG_HOME, else home + "/.config"
  std::function<std::optional<std::string>(const std::string& path)> readFile;
};

// The picture folder: --folder when given (see FolderForOption), else the
// imageDirectory of ~/.xscreensaver, else the XDG pictures folder, else
// ~/Pictures. The result may not exist; the catalogue then finds nothing.
std::string ChoosePictureFolder(const std::optional<std::string>& option,
                                const FolderSources& sources, const PathProbe& probe);

}  // namespace glyph::x11
