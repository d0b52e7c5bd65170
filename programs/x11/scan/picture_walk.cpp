#include "x11/scan/picture_walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "base/printable_name.h"
#include "catalog/picture_extensions.h"
#include "codec/picture_signature.h"

namespace glyph::x11 {
namespace {

// A listing read this soon after its folder's entries last changed may miss
// a change made in the same tick of the file system's clock: it is read
// again. (A change of the entries always moves the modification time; the
// change time, which also moves with permissions, must only be the same.)
constexpr std::time_t kSettleSeconds = 2;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// Whether a name can be a program path's element: without the program
// paths' separator, which NativePath turns into a slash. Bytes that are no
// UTF-8 are kept (FileNameToUtf16 carries them as they are).
bool UsableName(const std::string& name) { return name.find('\\') == std::string::npos; }

FolderProblem ProblemOf(int error) {
  switch (error) {
    case ENOENT:
      return FolderProblem::kMissing;
    case EACCES:
    case EPERM:
      return FolderProblem::kNoPermission;
    case ENOTDIR:
      return FolderProblem::kNotAFolder;
    default:
      return FolderProblem::kUnreadable;
  }
}

// The kind a file's first bytes show, for a name that says none.
std::string_view KindByContent(int folderFd, const char* name) {
  const int fd = openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return {};
  // A HEIF file's kind is in its file type box, whose brands can run past
  // the first hundred bytes.
  std::uint8_t head[512];
  const ssize_t got = read(fd, head, sizeof head);
  close(fd);
  if (got <= 0) return {};
  const PictureKind kind = SniffPicture({head, static_cast<std::size_t>(got)});
  return PictureKindOfExtension(PictureKindExtension(kind));
}

}  // namespace

const char* FolderProblemText(FolderProblem problem) {
  switch (problem) {
    case FolderProblem::kNone:
      break;
    case FolderProblem::kMissing:
      return "not there";
    case FolderProblem::kNoPermission:
      return "permission denied";
    case FolderProblem::kNotAFolder:
      return "not a folder";
    case FolderProblem::kUnreadable:
      return "cannot be read";
  }
  return "";
}

PictureWalk::PictureWalk(std::string folder, WalkRules rules, Note note)
    : folder_(std::move(folder)), rules_(std::move(rules)), note_(std::move(note)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
}

void PictureWalk::Noted(const std::string& line) const {
  if (note_) note_(line);
}

FolderProblem PictureWalk::Walk(const Found& found, const std::atomic<bool>& stop) {
  foldersListed_ = 0;
  std::set<std::pair<dev_t, ino_t>> visited;
  std::unordered_map<std::string, Listing> kept;
  // Depth first, a folder's subfolders in name order.
  std::vector<std::string> pending{folder_};
  bool first = true;
  while (!pending.empty() && !stop.load(std::memory_order_relaxed)) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    const bool isTop = std::exchange(first, false);
    struct stat status {};
    FolderProblem problem = FolderProblem::kNone;
    if (stat(path.c_str(), &status) != 0) {
      problem = ProblemOf(errno);
    } else if (!S_ISDIR(status.st_mode)) {
      problem = FolderProblem::kNotAFolder;
    }
    Listing listing;
    if (problem == FolderProblem::kNone) {
      if (!visited.insert({status.st_dev, status.st_ino}).second) continue;  // seen by another way
      if (!ListingOf(path, status, listing, problem)) listing = {};
    }
    if (problem != FolderProblem::kNone) {
      if (isTop) return problem;
      Noted("skipped the folder " + PrintableName(path) + ": " + FolderProblemText(problem));
      continue;
    }
    const std::string prefix = path == "/" ? "/" : path + "/";
    for (const std::string& name : listing.pictures) found(prefix + name);
    if (rules_.subfolders) {
      for (auto it = listing.subfolders.rbegin(); it != listing.subfolders.rend(); ++it) {
        pending.push_back(prefix + *it);
      }
    }
    kept.emplace(path, std::move(listing));
  }
  // What this walk did not reach (gone, or stopped early) is forgotten.
  remembered_ = std::move(kept);
  return FolderProblem::kNone;
}

bool PictureWalk::ListingOf(const std::string& path, const struct stat& status, Listing& out,
                            FolderProblem& problem) {
  const auto it = remembered_.find(path);
  if (it != remembered_.end()) {
    const Listing& old = it->second;
    if (SameTime(old.modified, status.st_mtim) && SameTime(old.changed, status.st_ctim) &&
        old.listedAt.tv_sec > status.st_mtim.tv_sec + kSettleSeconds) {
      out = old;
      return true;
    }
  }
  out.modified = status.st_mtim;
  out.changed = status.st_ctim;
  out.listedAt = Now();
  return ReadListing(path, out, problem);
}

bool PictureWalk::ReadListing(const std::string& path, Listing& out, FolderProblem& problem) {
  ++foldersListed_;
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    problem = ProblemOf(errno);
    return false;
  }
  const int fd = dirfd(dir);
  const std::string prefix = path == "/" ? "/" : path + "/";
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name.front() == '.') continue;  // hidden, and the dot entries
    if (!UsableName(name)) {
      Noted("skipped " + PrintableName(prefix + name) + ": the name holds \"\\\"");
      continue;
    }
    bool folder = entry->d_type == DT_DIR;
    bool file = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat target {};
      if (fstatat(fd, entry->d_name, &target, 0) != 0) continue;  // a link to nothing
      folder = S_ISDIR(target.st_mode);
      file = S_ISREG(target.st_mode);
    }
    if (folder) {
      out.subfolders.push_back(name);
      continue;
    }
    if (!file) continue;
    std::string_view kind = PictureKindOfName(name);
    if (kind.empty() && name.find('.') == std::string::npos)
      kind = KindByContent(fd, entry->d_name);
    if (kind.empty()) {
      Noted("skipped " + PrintableName(prefix + name) + ": not a picture's name");
    } else if (!rules_.kinds.contains(std::string(kind))) {
      Noted("skipped " + PrintableName(prefix + name) + ": the kind " + std::string(kind) + " is switched off");
    } else {
      out.pictures.push_back(name);
    }
  }
  closedir(dir);
  std::sort(out.pictures.begin(), out.pictures.end());
  std::sort(out.subfolders.begin(), out.subfolders.end());
  return true;
}

}  // namespace glyph::x11
