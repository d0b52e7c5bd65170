/*
 * Finds the name under which each path is listed, without its folder; a missing path, a folder or
 * a failed listing gives an empty name.
 */
#include "dialog/listed_names.h"

namespace glyph::dialog {

std::u16string ListedName(FileSystem& files, const std::u16string& path) {
  std::unique_ptr<FileListing> listing = files.List(path, 0);
  if (!listing) return {};
  bool failed = false;
  std::u16string name = listing->Next(&failed);
  return failed ? std::u16string() : name;
}

std::vector<std::u16string> ListedNames(FileSystem& files,
                                        const std::vector<std::u16string>& paths,
                                        const std::function<bool()>& keepGoing, int every,
                                        bool* finished) {
  std::vector<std::u16string> names;
  names.reserve(paths.size());
  *finished = true;
  for (const std::u16string& path : paths) {
    // With every = 100, keepGoing is first asked after 100 names; stopping returns those found so
    // far, still matching paths index by index.
    if (every > 0 && !names.empty() && names.size() % every == 0 && keepGoing && !keepGoing()) {
      *finished = false;
      break;
    }
    names.push_back(ListedName(files, path));
  }
  return names;
}

}  // namespace glyph::dialog
