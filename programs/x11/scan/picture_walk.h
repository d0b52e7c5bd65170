#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace glyph::x11 {

// Why the picture folder itself gave no listing.
enum class FolderProblem { kNone, kMissing, kNoPermission, kNotAFolder, kUnreadable };

// What the message on the screen says of a problem: "permission denied",
// "not there" and the like.
const char* FolderProblemText(FolderProblem problem);

struct WalkRules {
  std::set<std::string> kinds;  // by the names of catalog/picture_extensions.h
  bool subfolders = true;
};

// The pictures under one folder on the disk, found folder by folder.
//
// A file is a picture when its name ends in an extension of the extension
// table whose kind is in the rules; a name with no extension at all is
// judged by its first bytes. Hidden entries (a name starting with ".") and
// names that cannot be a program path (not UTF-8, or holding "\") are
// passed over. With subfolders, every folder below is walked too, symbolic
// links to folders included, but each folder (by device and inode) once per
// walk: a loop of links, or two links to one folder, cannot make a folder
// be listed twice.
//
// Each folder's listing is remembered with the folder's change times. A
// later walk lists again only the folders whose times changed (or whose
// modification time was within two seconds of the listing, when a change
// may not have moved it yet); the others cost one stat each.
class PictureWalk {
 public:
  using Found = std::function<void(const std::string& path)>;
  // A line for --verbose: what was passed over and why.
  using Note = std::function<void(const std::string& line)>;

  PictureWalk(std::string folder, WalkRules rules, Note note = {});

  // Walks the tree once, calling found for every picture (paths are the
  // folder's path, "/" and the names below it; a folder's pictures come by
  // name, before its subfolders). Stops early when stop becomes true.
  // Returns what kept the top folder from being listed, kNone when it was.
  FolderProblem Walk(const Found& found, const std::atomic<bool>& stop);

  // How many folders the last walk listed afresh (not from memory).
  int FoldersListed() const { return foldersListed_; }

 private:
  struct Listing {
    timespec modified{}, changed{};
    timespec listedAt{};
    std::vector<std::string> pictures;    // names, sorted
    std::vector<std::string> subfolders;  // names, sorted
  };

  // The listing of one folder, from memory when still good; false (and the
  // problem) when the folder cannot be read.
  bool ListingOf(const std::string& path, const struct stat& status, Listing& out,
                 FolderProblem& problem);
  bool ReadListing(const std::string& path, Listing& out, FolderProblem& problem);
  void Noted(const std::string& line) const;

  std::string folder_;
  WalkRules rules_;
  Note note_;
  std::unordered_map<std::string, Listing> remembered_;
  int foldersListed_ = 0;
};

}  // namespace glyph::x11
