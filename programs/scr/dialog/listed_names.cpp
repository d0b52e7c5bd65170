#include "scr/dialog/listed_names.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii.h"

namespace glyph::dialog {

namespace {

std::u16string Folded(std::u16string_view name) {
  std::u16string folded(name);
  for (char16_t& c : folded) c = AsciiUpper(c);
  return folded;
}

// The ordinary files of one folder as the listing spells them, found by one
// listing of the whole folder instead of one per path.
struct FolderNames {
  std::unordered_set<std::u16string> exact;
  std::unordered_map<std::u16string, std::u16string> byFolded;  // letters in one case

  std::u16string Find(const std::u16string& name) const {
    if (exact.count(name) != 0) return name;
    const auto found = byFolded.find(Folded(name));
    return found == byFolded.end() ? std::u16string() : found->second;
  }
};

// Lists a folder's files (pattern "folder\*", mask 0), asking keepGoing
// every `every` names. Nothing when the folder cannot be listed whole; the
// paths in it are then looked up one by one.
std::optional<FolderNames> ListFolder(FileSystem& files, const std::u16string& folderWithSeparator,
                                      const std::function<bool()>& keepGoing, int every,
                                      bool* stopped) {
  std::unique_ptr<FileListing> listing = files.List(folderWithSeparator + u"*", 0);
  if (!listing) return std::nullopt;
  FolderNames names;
  for (long count = 1;; ++count) {
    bool failed = false;
    std::u16string name = listing->Next(&failed);
    if (failed) return std::nullopt;
    if (name.empty()) break;
    names.byFolded.emplace(Folded(name), name);
    names.exact.insert(std::move(name));
    if (every > 0 && count % every == 0 && keepGoing && !keepGoing()) {
      *stopped = true;
      return std::nullopt;
    }
  }
  return names;
}

}  // namespace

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
  // The paths of a catalogue or a browse share one folder: listing it once
  // gives every name at the cost of one directory read.
  std::map<std::u16string, std::optional<FolderNames>> folders;
  for (const std::u16string& path : paths) {
    if (every > 0 && !names.empty() && names.size() % every == 0 && keepGoing && !keepGoing()) {
      *finished = false;
      break;
    }
    const size_t cut = path.rfind(u'\\');
    const std::u16string name = cut == std::u16string::npos ? path : path.substr(cut + 1);
    const bool plainName = cut != std::u16string::npos && !name.empty() &&
                           name.find_first_of(u"*?") == std::u16string::npos;
    if (!plainName) {
      names.push_back(ListedName(files, path));
      continue;
    }
    const std::u16string folder = path.substr(0, cut + 1);
    auto found = folders.find(folder);
    if (found == folders.end()) {
      bool stopped = false;
      found = folders.emplace(folder, ListFolder(files, folder, keepGoing, every, &stopped)).first;
      if (stopped) {
        *finished = false;
        break;
      }
    }
    names.push_back(found->second ? found->second->Find(name) : ListedName(files, path));
  }
  return names;
}

}  // namespace glyph::dialog
