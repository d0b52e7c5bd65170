#include "x11/scan/picture_walk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace glyph::x11 {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kAllKinds{"bmp", "gif", "jpg", "wmf"};

class PictureWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/glyph-walk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    // The permission cases walk as nobody, who must reach the root.
    fs::permissions(root_, fs::perms::all);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }

  void Write(const std::string& name, const std::string& bytes = "x") {
    fs::create_directories((root_ / name).parent_path());
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  // Every folder's change time an hour back, as a tree that has stood a while.
  void Age() {
    const timespec past[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimensat(AT_FDCWD, root_.c_str(), past, 0);
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.is_directory() && !entry.is_symlink())
        utimensat(AT_FDCWD, entry.path().c_str(), past, 0);
    }
  }

  // The pictures one walk finds, below the root, in the walk's order.
  std::vector<std::string> Found(PictureWalk& walk, FolderProblem* problem = nullptr) {
    std::vector<std::string> found;
    const std::atomic<bool> stop{false};
    const FolderProblem result = walk.Walk(
        [&](const std::string& path) { found.push_back(path.substr(root_.string().size() + 1)); },
        stop);
    if (problem) *problem = result;
    return found;
  }

  fs::path root_;
};

using Names = std::vector<std::string>;

TEST_F(PictureWalkTest, FindsPicturesBelowEveryFolderOnceWhateverLinksLeadThere) {
  Write("2026/01-02/holiday.jpeg");
  Write("2026/01-03/IMG.JPE");
  Write("2026/01-03/scan.jfif");
  Write("top.gif");
  Write("notes.txt");
  Write(".hidden.jpg");
  Write(".thumbnails/t.jpg");
  fs::create_directory_symlink(root_, root_ / "2026/01-02/loop");     // back to the top
  fs::create_directory_symlink(root_ / "2026", root_ / "again");      // a second way to a folder
  fs::create_directory_symlink(root_ / "nowhere", root_ / "broken");  // a link to nothing
  fs::create_symlink(root_ / "top.gif", root_ / "linked.gif");        // a linked picture is one
  PictureWalk walk(root_.string(), {kAllKinds, true});
  FolderProblem problem = FolderProblem::kUnreadable;
  // A folder's pictures by name, then its subfolders by name; "again"
  // leads to 2026, already walked below the top.
  EXPECT_EQ(Found(walk, &problem), (Names{"linked.gif", "top.gif", "2026/01-02/holiday.jpeg",
                                          "2026/01-03/IMG.JPE", "2026/01-03/scan.jfif"}));
  EXPECT_EQ(problem, FolderProblem::kNone);
}

TEST_F(PictureWalkTest, WithoutSubfoldersOnlyTheFolderItselfAndOnlyTheKindsAskedFor) {
  Write("a.jpg");
  Write("b.bmp");
  Write("c.wmf");
  Write("sub/d.jpg");
  PictureWalk walk(root_.string() + "/", {{"jpg", "wmf"}, false});
  EXPECT_EQ(Found(walk), (Names{"a.jpg", "c.wmf"}));
}

TEST_F(PictureWalkTest, ANameWithoutExtensionIsTakenByItsContent) {
  Write("camera-shot", "\xff\xd8\xff\xe0 rest of a JPEG");
  Write("old-bitmap", "BM rest of a bitmap");
  Write("README", "just some words");
  Write("empty", "");
  PictureWalk walk(root_.string(), {kAllKinds, true});
  EXPECT_EQ(Found(walk), (Names{"camera-shot", "old-bitmap"}));
  PictureWalk onlyGif(root_.string(), {{"gif"}, true});
  EXPECT_EQ(Found(onlyGif), Names{});
  // A HEIF file's kind is in its file type box, whose brands may run past
  // the first 64 bytes: an AVIF picture that says so only in its 20th.
  std::string box = std::string("\0\0\0\x60", 4) + "ftypmif1" + std::string(4, '\0');
  for (int i = 0; i < 19; ++i) box += "mif1";
  Write("phone-shot", box + "avif" + std::string(40, '\0'));
  PictureWalk onlyAvif(root_.string(), {{"avif"}, true});
  EXPECT_EQ(Found(onlyAvif), Names{"phone-shot"});
}

// A walk again lists only the folders that changed since; what it finds is
// what the disk holds now.
TEST_F(PictureWalkTest, AWalkAgainListsOnlyTheFoldersThatChanged) {
  Write("a/1.jpg");
  Write("b/2.jpg");
  Write("b/deeper/3.jpg");
  Write("c/4.jpg");
  Age();
  PictureWalk walk(root_.string(), {kAllKinds, true});
  EXPECT_EQ(Found(walk), (Names{"a/1.jpg", "b/2.jpg", "b/deeper/3.jpg", "c/4.jpg"}));
  EXPECT_EQ(walk.FoldersListed(), 5);
  EXPECT_EQ(Found(walk), (Names{"a/1.jpg", "b/2.jpg", "b/deeper/3.jpg", "c/4.jpg"}));
  EXPECT_EQ(walk.FoldersListed(), 0);

  Write("b/deeper/5.jpg");
  fs::remove_all(root_ / "c");
  EXPECT_EQ(Found(walk), (Names{"a/1.jpg", "b/2.jpg", "b/deeper/3.jpg", "b/deeper/5.jpg"}));
  // The top (c went) and b/deeper (5 came); a and b stood still.
  EXPECT_EQ(walk.FoldersListed(), 2);
}

struct ProblemCase {
  const char* name;
  std::string folder;  // below the root
  FolderProblem problem;
};

TEST_F(PictureWalkTest, SaysWhyTheFolderGaveNoListing) {
  Write("file.jpg");
  fs::create_directory(root_ / "locked");
  Write("locked/in.jpg");
  fs::permissions(root_ / "locked", fs::perms::none);
  const ProblemCase cases[] = {{"not there", "missing", FolderProblem::kMissing},
                               {"a file", "file.jpg", FolderProblem::kNotAFolder},
                               {"no permission", "locked", FolderProblem::kNoPermission}};
  for (const ProblemCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Root reads any folder: the walk runs as nobody, in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
      PictureWalk walk((root_ / c.folder).string(), {kAllKinds, true});
      const std::atomic<bool> stop{false};
      _exit(static_cast<int>(walk.Walk([](const std::string&) {}, stop)));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(c.problem));
  }
}

TEST_F(PictureWalkTest, AnUnreadableSubfolderIsSkippedAndNoted) {
  Write("a.jpg");
  Write("locked/in.jpg");
  fs::permissions(root_ / "locked", fs::perms::none);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    std::vector<std::string> notes;
    PictureWalk walk(root_.string(), {kAllKinds, true},
                     [&](const std::string& line) { notes.push_back(line); });
    const std::vector<std::string> found = Found(walk);
    const bool noted = notes.size() == 1 && notes[0].find("locked") != std::string::npos &&
                       notes[0].find("permission denied") != std::string::npos;
    _exit(found == Names{"a.jpg"} && noted ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A name is bytes: one that is no UTF-8 (Latin-1 here) is found as any
// other. The notes go to a log or a terminal: a name is noted on one line,
// with nothing in it a terminal would act on, and bytes that are no UTF-8
// shown as such.
TEST_F(PictureWalkTest, NamesOfAnyBytesAreFoundAndSkippedOnesNotedEscaped) {
  Write("line\nbreak.txt");
  Write("\x1b[2Jclear.txt");
  Write("caf\xe9.jpg");
  Write("caf\xe9.txt");
  Write("back\\slash.jpg");
  std::vector<std::string> notes;
  PictureWalk walk(root_.string(), {kAllKinds, true},
                   [&](const std::string& line) { notes.push_back(line); });
  EXPECT_EQ(Found(walk), Names{"caf\xe9.jpg"});
  std::sort(notes.begin(), notes.end());
  const std::string prefix = "skipped " + root_.string() + "/";
  EXPECT_EQ(notes, (Names{prefix + "\\x1b[2Jclear.txt: not a picture's name",
                          prefix + "back\\\\slash.jpg: the name holds \"\\\"",
                          prefix + "caf\\xe9.txt: not a picture's name",
                          prefix + "line\\x0abreak.txt: not a picture's name"}));
}

}  // namespace
}  // namespace glyph::x11
