#include <filesystem>
#include <string>
#include <vector>

#include "x11/hack/hack_fixture.h"

namespace glyph::testing {
namespace {

enum class Folder { kEmpty, kMissing, kOnlyBadPictures };

struct NoPictureCase {
  const char* name;
  Folder folder;
};

// Nothing to show: the art of the message stands in the window (not a
// black screen) and the hack keeps running; a picture that comes into the
// folder is shown at the next slide.
TEST_F(HackTest, WithoutPicturesTheMessageShowsAndTheFolderIsLookedAtAgain) {
  const NoPictureCase cases[] = {{"empty folder", Folder::kEmpty},
                                 {"missing folder", Folder::kMissing},
                                 {"only bad pictures", Folder::kOnlyBadPictures}};
  for (const NoPictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::path path = folder.path();
    if (c.folder == Folder::kMissing) path /= "not-yet";
    if (c.folder == Folder::kOnlyBadPictures) {
      folder.Write("noise.jpg", std::string(5000, '\x5a'));
      folder.Write("empty.gif", "");
      folder.Write("text.bmp", "BM this is no bitmap");
      folder.Add("truncated.jpg");
    }
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, {"--folder", path.string(), "--fade-speed", "0"});
    const auto frame = WaitForFrame(window, milliseconds(5000), ShowsMessage);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(ShowsMessage(*frame));
    EXPECT_FALSE(hack->WaitExit(milliseconds(1500)));  // still running

    std::filesystem::create_directories(path);
    std::filesystem::copy_file(std::filesystem::path(GLYPH_X11_PICTURES) / "half-400x300.jpg",
                               path / "z-half.jpg");
    EXPECT_TRUE(ShowsWithin(window, milliseconds(5000),
                            [](const Frame& f) { return ShowsHalfArt(f, 320); }));
    EXPECT_EQ(hack->Stderr(), "");
  }
}

struct NameCase {
  const char* name;     // as the folder holds it
  const char* picture;  // which of the build's pictures it is
};

// A folder holding nothing but one picture, under any of the names Linux
// users give that kind, shows its art; a name with no extension at all is
// taken for what its content shows.
TEST_F(HackTest, EveryUsualNameOfAKindShowsItsArt) {
  const NameCase cases[] = {
      {"holiday.jpeg", "half-400x300.jpg"}, {"IMG_0001.JPE", "half-400x300.jpg"},
      {"scan.jfif", "half-400x300.jpg"},    {"Photo.JPG", "half-400x300.jpg"},
      {"old.DIB", "half-400x300.bmp"},      {"download", "half-400x300.jpg"},
      {"shot.png", "half-400x300.png"},     {"web.WEBP", "half-400x300.webp"},
      {"phone.heic", "half-400x300.heic"},  {"still.HEIF", "half-400x300.heic"},
      {"new.avif", "half-400x300.avif"},    {"named-wrong.jpg", "half-400x300.png"},
      {"download-png", "half-400x300.png"}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    folder.Add(c.picture, c.name);
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, {"--folder", folder.path().string(), "--fade-speed", "0"});
    EXPECT_TRUE(ShowsWithin(window, milliseconds(5000),
                            [](const Frame& f) { return ShowsHalfArt(f, 320); }));
    EXPECT_EQ(hack->Stderr(), "");
  }
}

TEST_F(HackTest, BadPicturesAreSkippedAndNamedWhenVerbose) {
  folder_.Write("a-noise.jpg", std::string(5000, '\x5a'));
  folder_.Add("truncated.jpg", "b-truncated.jpg");
  folder_.Add("half-400x300.jpg", "c-half.jpg");
  folder_.Write("\x1b[2J-noise.jpg", std::string(5000, '\x5a'));  // names go to a terminal
  const Window window = MakeWindow(320, 240);
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0", "--verbose"});
  EXPECT_TRUE(
      ShowsWithin(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); }));
  EXPECT_TRUE(hack->Running());
  const std::string said = hack->Stderr();
  EXPECT_NE(said.find("a-noise.jpg"), std::string::npos) << said;
  EXPECT_NE(said.find("b-truncated.jpg"), std::string::npos) << said;
  EXPECT_EQ(said.find("c-half.jpg"), std::string::npos) << said;
  EXPECT_NE(said.find("/\\x1b[2J-noise.jpg: "), std::string::npos) << said;
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
}

// A file name is bytes: a picture named in Latin-1 is shown as any other.
TEST_F(HackTest, APictureWhoseNameIsNoUtf8IsShown) {
  folder_.Add("half-400x300.jpg", "caf\xe9.jpg");
  const Window window = MakeWindow(320, 240);
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "0", "--verbose"});
  EXPECT_TRUE(
      ShowsWithin(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); }))
      << hack->Stderr();
  EXPECT_TRUE(hack->Running());
}

// A cut-off picture of each newer kind is skipped, named when verbose:
// with nothing else in the folder the message shows once it was tried.
TEST_F(HackTest, CutOffPicturesOfTheNewerKindsAreSkipped) {
  for (const char* kind : {"png", "webp", "heic", "avif"}) {
    SCOPED_TRACE(kind);
    TempFolder folder;
    const std::string name = std::string("cut.") + kind;
    folder.Add(std::string("truncated.") + kind, name);
    const Window window = MakeWindow(320, 240);
    auto hack =
        Start(window, {"--folder", folder.path().string(), "--fade-speed", "0", "--verbose"});
    ASSERT_TRUE(WaitForFrame(window, milliseconds(5000), ShowsMessage));
    EXPECT_TRUE(hack->Running());
    const std::string said = hack->Stderr();
    EXPECT_NE(said.find((folder.path() / name).string() + ": truncated"), std::string::npos)
        << said;
  }
}

// Pictures removed while the hack shows them: it keeps going and, with
// nothing left, shows the message.
TEST_F(HackTest, VanishedPicturesKeepItRunning) {
  folder_.Add("half-400x300.jpg", "a.jpg");
  folder_.Add("grey160-400x300.jpg", "b.jpg");
  const Window window = MakeWindow(320, 240);
  auto hack = Start(window, {"--folder", folder_.path().string(), "--fade-speed", "1", "--fades", "1"});
  ASSERT_TRUE(
      ShowsWithin(window, milliseconds(5000), [](const Frame& f) { return ShowsHalfArt(f, 320); }));
  std::filesystem::remove(folder_.path() / "a.jpg");
  std::filesystem::remove(folder_.path() / "b.jpg");
  const auto frame = WaitForFrame(window, milliseconds(10000), ShowsMessage);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ShowsMessage(*frame));
  EXPECT_TRUE(hack->Running());
}

struct SubfolderCase {
  const char* name;
  std::vector<std::string> arguments;
  bool shown;  // the picture below; else the message
};

// Photo imports land in dated subfolders: they are looked into unless
// --no-subfolders says not to.
TEST_F(HackTest, SubfoldersAreLookedIntoUnlessSwitchedOff) {
  const SubfolderCase cases[] = {{"by default", {}, true},
                                 {"--no-subfolders", {"--no-subfolders"}, false}};
  for (const SubfolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    std::filesystem::create_directories(folder.path() / "2026" / "2026-01-02");
    folder.Add("half-400x300.jpg", "2026/2026-01-02/holiday.jpeg");
    std::vector<std::string> arguments = {"--folder", folder.path().string(), "--fade-speed", "0"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, arguments);
    if (c.shown) {
      EXPECT_TRUE(ShowsWithin(window, milliseconds(5000),
                              [](const Frame& f) { return ShowsHalfArt(f, 320); }));
    } else {
      EXPECT_TRUE(ShowsWithin(window, milliseconds(5000), ShowsMessage));
    }
  }
}

// Inked cells all over: the art of the uniform grey picture.
bool ShowsGreyArt(const Frame& f) {
  return f.MinGrey(0, 0, f.width / 2 - 10, f.height) < 100 &&
         f.MinGrey(f.width / 2 + 10, 0, f.width, f.height) < 100;
}

// Every pass ends with a walk of the folder: a picture put into a new
// subfolder while the show runs is shown in a pass after it.
TEST_F(HackTest, APictureAddedBelowTheFolderJoinsTheShow) {
  folder_.Add("grey96-400x300.jpg", "a.jpg");
  const Window window = MakeWindow(320, 240);
  auto hack =
      Start(window, {"--folder", folder_.path().string(), "--fade-speed", "1", "--fades", "1"});
  ASSERT_TRUE(ShowsWithin(window, milliseconds(5000), ShowsGreyArt));
  std::filesystem::create_directories(folder_.path() / "new" / "deeper");
  folder_.Add("half-400x300.jpg", "new/deeper/b.jpg");
  EXPECT_TRUE(ShowsWithin(window, milliseconds(20000),
                          [](const Frame& f) { return ShowsHalfArt(f, 320); }));
}

struct UnreadableCase {
  const char* name;
  const char* reason;  // as the message and --verbose give it
  bool locked;         // else missing
};

// A folder that cannot be read says so, and why, on the screen and with
// --verbose: the message differs from the one of an empty folder, and
// turns into that one once the folder can be read.
TEST_F(HackTest, AFolderThatCannotBeReadSaysWhy) {
  const UnreadableCase cases[] = {{"missing", "not there", false},
                                  {"no permission", "permission denied", true}};
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // The hack runs as nobody, who must reach the folder's parent.
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    const std::filesystem::path pictures = folder.path() / "pictures";
    if (c.locked) std::filesystem::create_directory(pictures, folder.path());
    if (c.locked) std::filesystem::permissions(pictures, std::filesystem::perms::none);
    const Window window = MakeWindow(320, 240);
    auto hack = Start(window, {"--folder", pictures.string(), "--fade-speed", "0", "--verbose"},
                      /*asNobody=*/true);
    const std::optional<Frame> unreadable = WaitForFrame(window, milliseconds(5000), ShowsMessage);
    ASSERT_TRUE(unreadable && ShowsMessage(*unreadable));
    EXPECT_TRUE(Eventually(milliseconds(5000), [&] {
      return hack->Stderr().find("cannot read the folder " + pictures.string() + ": " + c.reason) !=
             std::string::npos;
    })) << hack->Stderr();

    if (c.locked) {
      std::filesystem::permissions(pictures, std::filesystem::perms::all);
    } else {
      std::filesystem::create_directory(pictures);
      std::filesystem::permissions(pictures, std::filesystem::perms::all);
    }
    EXPECT_TRUE(ShowsWithin(window, milliseconds(5000), [&](const Frame& f) {
      return ShowsMessage(f) && f.pixels != unreadable->pixels;
    }));
  }
}

}  // namespace
}  // namespace glyph::testing
