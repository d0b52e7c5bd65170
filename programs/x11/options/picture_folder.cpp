/*
 * Settles which folder the pictures come from. ChoosePictureFolder is the way in: an option, once
 * given, decides alone, and only without one are the two configuration files read and their text
 * handed to the parsers. Both parsers cut one line after another off a view and let the last
 * usable entry win. The probe is asked only about an option's value; folders from the other
 * sources are returned unprobed.
 */
#include "x11/options/picture_folder.h"

#include <sys/stat.h>

namespace glyph::x11 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// "/p/a.png" gives "/p", "/a.png" gives "/" and a bare "a.png" gives ".".
std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The folder a path means, as it is: itself or the folder of the file.
std::optional<std::string> FolderOf(const std::string& path, const PathProbe& probe) {
  switch (probe(path)) {
    case PathKind::kFolder: return path;
    case PathKind::kFile: return ParentOf(path);
    case PathKind::kMissing: break;
  }
  return std::nullopt;
}

// The lines of a resource file with continuations joined.
std::string JoinContinuedLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash directly before the line feed joins lines; one before "\r\n", or as the
    // very last character, stays in the text.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace

PathKind ProbeDisk(const std::string& path) {
  struct stat status {};
  // stat follows links, so a link to a folder counts as a folder. Every failure, a denied
  // permission included, counts as missing.
  if (path.empty() || stat(path.c_str(), &status) != 0) return PathKind::kMissing;
  if (S_ISDIR(status.st_mode)) return PathKind::kFolder;
  return PathKind::kFile;
}

std::string SqueezeBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inBlanks = false;
  for (char c : text) {
    if (IsBlank(c)) {
      if (!inBlanks) out += ' ';
      inBlanks = true;
    } else {
      out += c;
      inBlanks = false;
    }
  }
  return out;
}

std::string ExpandHome(std::string_view path, std::string_view home) {
  if (path == "~") return std::string(home);
  // The slash stays with the rest: "~/art" with home "/home/u" gives "/home/u/art". A form like
  // "~other/art" is left as it is.
  if (path.starts_with("~/")) return std::string(home) + std::string(path.substr(1));
  return std::string(path);
}

std::optional<std::string> FolderForOption(std::string_view value, std::string_view home,
                                           const PathProbe& probe) {
  const std::string given = ExpandHome(value, home);
  if (std::optional<std::string> folder = FolderOf(given, probe)) return folder;
  // "/p/my \n  art" becomes "/p/my art". Trim's view points into the temporary squeezed string,
  // which lives until ExpandHome has copied it.
  const std::string squeezed = ExpandHome(Trim(SqueezeBlanks(value)), home);
  // An unchanged path has already failed the probe and is not asked about again.
  if (squeezed != given) return FolderOf(squeezed, probe);
  return std::nullopt;
}

std::optional<std::string> ImageDirectoryResource(std::string_view resources) {
  const std::string joined = JoinContinuedLines(resources);
  // The views below point into joined, which must stay alive and unmodified through the loop.
  std::string_view text = joined;
  std::optional<std::string> found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '!' || line.front() == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = Trim(line.substr(0, colon));
    // "imageDirectory", "*imageDirectory" or "xscreensaver.imageDirectory".
    if (const std::size_t dot = name.find_last_of(".*"); dot != std::string_view::npos) {
      name.remove_prefix(dot + 1);
    }
    if (name != "imageDirectory") continue;
    // The name ended at the first colon, so later colons belong to the path. An empty value also
    // drops one found earlier.
    const std::string_view value = Trim(line.substr(colon + 1));
    // The last one counts, as in the resource database.
    found = value.empty() ? std::nullopt : std::optional<std::string>(value);
  }
  return found;
}

std::optional<std::string> XdgPicturesDir(std::string_view userDirs, std::string_view home) {
  std::optional<std::string> found;
  while (!userDirs.empty()) {
    const std::size_t end = userDirs.find('\n');
    const std::string_view line = Trim(userDirs.substr(0, end));
    userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    // The key must open the trimmed line, which passes over "#" comments too.
    if (!line.starts_with(kKey)) continue;
    std::string_view value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    // "$HOME" stands for the home folder only as a whole path element.
    if (value == "$HOME" || value.starts_with("$HOME/")) {
      // 5 is the length of "$HOME", so the slash after it is kept.
      found = std::string(home) + std::string(value.substr(5));
    } else if (value.starts_with("/")) {
      // Any other value, such as a relative path, leaves an earlier find standing.
      found = std::string(value);
    }
  }
  return found;
}

std::string ChoosePictureFolder(const std::optional<std::string>& option,
                                const FolderSources& sources, const PathProbe& probe) {
  if (option) {
    if (std::optional<std::string> folder = FolderForOption(*option, sources.home, probe)) {
      return *folder;
    }
    // An option that names nothing on the disk is still returned, with its blanks unsqueezed, and
    // does not fall through to the saved folders.
    return ExpandHome(*option, sources.home);
  }
  if (const auto text = sources.readFile(sources.home + "/.xscreensaver")) {
    if (const auto directory = ImageDirectoryResource(*text)) {
      return ExpandHome(*directory, sources.home);
    }
  }
  if (const auto text = sources.readFile(sources.configHome + "/user-dirs.dirs")) {
    if (const auto pictures = XdgPicturesDir(*text, sources.home)) return *pictures;
  }
  return sources.home + "/Pictures";
}

}  // namespace glyph::x11
