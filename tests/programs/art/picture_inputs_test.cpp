/*
 * Checks how ListPictures turns the command's arguments into inputs, on real files in a folder
 * made fresh for each test. The files hold a single byte, so a listing that opened them to judge
 * their kind would fail here: the walk has to go by name alone. A problem comes back as an entry
 * with an error text, in its place among the others, and Names shows it as a mark beside the
 * output name.
 */
#include "art/command/picture_inputs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "fake_pictures.h"
#include "support/unprivileged_rerun.h"
#include "temp_folder.h"

namespace glyph::art {
namespace {

namespace fs = std::filesystem;
using fakes::TempFolder;
using fakes::WriteFile;

// The mark makes an expected list of bare names also assert that no entry carries an error.
std::vector<std::string> Names(const std::vector<PictureInput>& inputs) {
  std::vector<std::string> names;
  for (const PictureInput& in : inputs) names.push_back(in.outputName + (in.error.empty() ? "" : " !"));
  return names;
}

TEST(PictureInputsTest, AFolderWalkTakesPictureNamesInOrderAndSkipsLinkedFolders) {
  TempFolder t;
  fs::create_directories(t / "pics/b/deeper");
  for (const char* name :
       {"pics/z.jpg", "pics/a.GIF", "pics/notes.txt", "pics/b/x.jpeg", "pics/b/deeper/y.wmf",
        "pics/m.bmp", "pics/noext", "pics/s.JFIF", "pics/old.dib"}) {
    WriteFile(t / name, "x");
  }
  fs::create_directory_symlink(t / "pics", t / "pics/b/loop");  // a loop, if followed
  fs::create_symlink(t / "pics/m.bmp", t / "pics/link.bmp");   // a linked picture is taken

  // Output names are relative to the folder given and sorted as whole paths: b/deeper/y.wmf comes
  // before b/x.jpeg because d sorts before x, although it lies deeper.
  const std::vector<PictureInput> inputs = ListPictures({t / "pics"}, true);
  EXPECT_EQ(Names(inputs),
            (std::vector<std::string>{"a.GIF", "b/deeper/y.wmf", "b/x.jpeg", "link.bmp", "m.bmp",
                                      "old.dib", "s.JFIF", "z.jpg"}));
  EXPECT_EQ(inputs[1].name, t / "pics/b/deeper/y.wmf");
  EXPECT_EQ(inputs[1].path, t / "pics/b/deeper/y.wmf");
}

// Every extension of a kind the program reads when it is named, in any
// case; names that only contain one, or end in a kind it does not read, not.
TEST(PictureInputsTest, AFolderWalkTakesEveryExtensionTheLoaderReads) {
  const struct {
    const char* name;
    bool taken;
  } cases[] = {
      {"a.bmp", true},  {"b.DIB", true},   {"c.gif", true}, {"d.jpg", true},   {"e.JPEG", true},
      {"f.jpe", true},  {"g.Jfif", true},  {"h.png", true}, {"i.WebP", true},  {"j.heic", true},
      {"k.HEIF", true}, {"l.avif", true},  {"m.wmf", true}, {"n.tiff", false}, {"o.png.txt", false},
      {"p.emf", false}, {"q.jpgx", false}, {"png", false},
  };
  TempFolder t;
  fs::create_directory(t / "pics");
  std::vector<std::string> expected;
  // The expected list is built in table order but compared with a sorted listing, so rows that are
  // taken must stay in alphabetical order.
  for (const auto& c : cases) {
    WriteFile(t / (std::string("pics/") + c.name), "x");
    if (c.taken) expected.push_back(c.name);
  }
  EXPECT_EQ(Names(ListPictures({t / "pics"}, true)), expected);
}

TEST(PictureInputsTest, ArgumentsKeepTheirOrderAndFilesAreTakenWhateverTheirName) {
  TempFolder t;
  fs::create_directory(t / "dir");
  WriteFile(t / "noext", "x");
  const std::vector<PictureInput> inputs =
      ListPictures({t / "noext", "-", t / "dir", t / "missing.jpg"}, false);
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0].outputName, "noext");
  EXPECT_EQ(inputs[1].path, "-");
  EXPECT_EQ(inputs[1].outputName, "standard-input");
  EXPECT_EQ(inputs[2].error, "is a folder (add --recursive to convert its pictures)");
  // Missing files are found out when they are opened, with the reason then.
  EXPECT_EQ(inputs[3].error, "");
}

TEST(PictureInputsTest, AFolderThatCannotBeReadIsOneErrorEntry) {
  // Root can read a folder whatever its permission bits, which would leave nothing to test.
  if (glyph::testing::RanAsUnprivilegedUser()) return;
  TempFolder t;
  fs::create_directories(t / "pics/closed");
  WriteFile(t / "pics/a.jpg", "x");
  fs::permissions(t / "pics/closed", fs::perms::none);
  ASSERT_NE(access((t / "pics/closed").c_str(), R_OK), 0) << "the folder is still readable";
  const std::vector<PictureInput> inputs = ListPictures({t / "pics"}, true);
  // The closed folder does not end the walk: its readable neighbour is still listed.
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].outputName, "a.jpg");
  EXPECT_EQ(inputs[1].name, t / "pics/closed");
  EXPECT_NE(inputs[1].error, "");
  // TempFolder restores permissions on its top folder only, so this nested one is opened again
  // here for the removal to go through.
  fs::permissions(t / "pics/closed", fs::perms::owner_all);
}

}  // namespace
}  // namespace glyph::art
