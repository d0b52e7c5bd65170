// The built glyphorama-art on pictures of every kind, made when the tests
// start: the project's generator draws them, ImageMagick encodes them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "art/art_charset.h"
#include "art/art_renderer.h"
#include "art/glyph_tone_table.h"
#include "art/picture_to_text.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "command_runner.h"
#include "platform/linux/freetype_text.h"
#include "platform/linux/linux_picture_loader.h"
#include "programs/art/png_reader.h"

namespace glyph::art::e2e {
namespace {

namespace fs = std::filesystem;

const std::string kProgram = GLYPH_ART_PROGRAM;

class ArtProgramTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "art-e2e.XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    // Open to all, so that the program may run as another user too.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(folder_ + "/pictures");
    const std::string f = Quoted(folder_);
    // The generator writes its scenes as PPM and a placeable metafile.
    ASSERT_TRUE(Shell(Quoted(GLYPH_SAVER_PICTURES) + " " + f + " >/dev/null"));
    const std::string scene = Quoted(folder_ + "/landscape.ppm");
    const std::string night = Quoted(folder_ + "/night.ppm");
    const std::string convert = "convert ";
    ASSERT_TRUE(Shell(convert + scene + " -resize 320x240 -strip -type TrueColor -quality 90 " + Quoted(At("photo.jpg"))));
    ASSERT_TRUE(Shell(convert + scene + " -resize 300x200 -strip -type TrueColor -interlace JPEG " + Quoted(At("progressive.jpg"))));
    ASSERT_TRUE(Shell(convert + night + " -resize 200x150 -strip -type TrueColor BMP3:" + Quoted(At("night.bmp"))));
    ASSERT_TRUE(Shell(convert + night + " -resize 200x150 -strip -colors 16 BMP3:" + Quoted(At("night16.bmp"))));
    ASSERT_TRUE(Shell(convert + scene + " -resize 160x120 -strip -colors 64 " + Quoted(At("scene.gif"))));
    ASSERT_TRUE(Shell(convert + scene + " -resize 160x120 -strip -colors 64 -interlace GIF " + Quoted(At("interlaced.gif"))));
    fs::rename(folder_ + "/house.wmf", At("house.wmf"));
    // The newer kinds of the same photo, as ImageMagick writes them.
    const std::string jpeg = Quoted(At("photo.jpg")) + " ";
    ASSERT_TRUE(Shell(convert + jpeg + Quoted(At("photo.png"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-colors 200 png8:" + Quoted(At("palette.png"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-depth 16 png48:" + Quoted(At("deep.png"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-interlace PNG " + Quoted(At("interlaced.png"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-alpha set png32:" + Quoted(At("opaque_alpha.png"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-quality 90 " + Quoted(At("photo.webp"))));
    ASSERT_TRUE(
        Shell(convert + jpeg + "-define webp:lossless=true " + Quoted(At("lossless.webp"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-quality 90 " + Quoted(At("photo.heic"))));
    ASSERT_TRUE(Shell(convert + jpeg + "-quality 90 " + Quoted(At("photo.avif"))));
    fs::copy_file(At("photo.png"), At("png-named.jpg"));
    // Black on the left, the right half clear.
    ASSERT_TRUE(Shell(
        convert + "-size 40x20 xc:black -alpha set -region 20x20+20+0 -alpha transparent png32:" +
        Quoted(At("half_clear.png"))));
    ASSERT_TRUE(Shell(convert + "-size 64x48 xc:white BMP3:" + Quoted(At("white.bmp"))));

    // The bad ones.
    std::ofstream(At("notes.jpg")) << "these are notes, not a picture\n";
    const std::string photo = ReadAll(At("photo.jpg"));
    std::ofstream(At("cut.jpg"), std::ios::binary) << photo.substr(0, photo.size() / 2);
    std::ofstream(At("locked.jpg"), std::ios::binary) << photo;
    fs::permissions(At("locked.jpg"), fs::perms::none);
    // A small file whose header claims 100000 x 100000 pixels.
    std::string huge = ReadAll(At("night.bmp")).substr(0, 54 + 64);
    for (int at : {18, 22}) {
      huge[at] = '\xA0';
      huge[at + 1] = '\x86';
      huge[at + 2] = '\x01';
      huge[at + 3] = '\0';
    }
    std::ofstream(At("huge.bmp"), std::ios::binary) << huge;
    // A GIF that claims the largest screen there is.
    std::string wide = ReadAll(At("scene.gif"));
    wide[6] = wide[7] = wide[8] = wide[9] = '\xFF';
    std::ofstream(At("vast.gif"), std::ios::binary) << wide;
    for (const char* kind : {"png", "webp", "heic", "avif"}) {
      const std::string whole = ReadAll(At(std::string("photo.") + kind));
      std::ofstream(At(std::string("cut.") + kind), std::ios::binary)
          << whole.substr(0, whole.size() / 2);
    }
  }

  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::permissions(At("locked.jpg"), fs::perms::owner_all, ignored);
    fs::remove_all(folder_, ignored);
  }

  // The suite's pictures sit in a folder of their own, apart from the
  // generator's output.
  static std::string At(const std::string& name) { return folder_ + "/pictures/" + name; }

  // The saver's art, one option away from the default look, is what these
  // cases compare with the saver's own renderer.
  Ran Art(std::vector<std::string> args, const std::string& input = "/dev/null",
          const std::string& as = "") {
    args.insert(args.begin(), "--saver");
    return RunProgram(kProgram, args, folder_, input, as);
  }

  static std::string folder_;
};

std::string ArtProgramTest::folder_;

// The saver's own renderer on the Linux font service, calibrated as the
// saver calibrates it, with the loader the command uses.
struct SaverEngine {
  static std::u16string ArtCharacters() {
    std::u16string characters;
    for (int code = GlyphToneTable::kFirstMeasuredCode; code <= 255; ++code) {
      characters.push_back(ArtCharacter(static_cast<std::uint8_t>(code)));
    }
    return characters;
  }
  SaverEngine() {
    SetArtFont(renderer.CharScan(), text, u"Lucida Console", 4);
    renderer.CalibrateGlyphs();
    renderer.BuildToneTable();
  }
  linux_host::FreeTypeTextService text{96, ArtCharacters()};
  MemorySurface cell, resized, original, window;
  ArtRenderer renderer{cell, resized};
  linux_host::LinuxPictureLoader loader{96};
};

// The art the saver's own renderer makes of the file, calibrated on the
// same font service and fed by the same loader, as the command prints it.
std::string SaverArt(const std::string& path, int columns) {
  SaverEngine engine;
  auto& [text, cell, resized, original, window, renderer, loader] = engine;
  PictureSize natural;
  if (!loader.Load(Utf8ToUtf16(path), original, &natural, columns, 1)) return "(not loaded)";
  TextTarget target(window);
  renderer.RenderArt(original, natural, columns, target);
  std::string lines = Utf16ToUtf8(ArtTextToUtf16(renderer.ArtText()));
  for (std::size_t at; (at = lines.find("\r\n")) != std::string::npos;) lines.erase(at, 1);
  return lines + "\n";
}

const char* const kGoodPictures[] = {
    "photo.jpg",      "progressive.jpg",  "night.bmp",  "night16.bmp",   "scene.gif",
    "interlaced.gif", "house.wmf",        "photo.png",  "palette.png",   "deep.png",
    "interlaced.png", "opaque_alpha.png", "photo.webp", "lossless.webp", "photo.heic",
    "photo.avif",     "png-named.jpg"};

// The same photo in the newer kinds: its art follows the JPEG's, a cell
// differing only where a lossy coding moved a grey across a tone's edge.
TEST_F(ArtProgramTest, ArtOfTheNewerKindsFollowsTheJpegOfTheSamePhoto) {
  const std::u16string jpeg = Utf8ToUtf16(Art({"-c", "80", At("photo.jpg")}).out);
  ASSERT_FALSE(jpeg.empty());
  for (const char* name :
       {"photo.png", "palette.png", "deep.png", "interlaced.png", "opaque_alpha.png", "photo.webp",
        "lossless.webp", "photo.heic", "photo.avif"}) {
    const Ran ran = Art({"-c", "80", At(name)});
    ASSERT_EQ(ran.status, 0) << name << ": " << ran.err;
    const std::u16string art = Utf8ToUtf16(ran.out);
    ASSERT_EQ(art.size(), jpeg.size()) << name;
    std::size_t same = 0;
    for (std::size_t i = 0; i < art.size(); ++i) same += art[i] == jpeg[i];
    EXPECT_GE(same * 10, art.size() * 7) << name << ": " << same << " of " << art.size();
  }
}

// What a picture leaves clear is the art's paper: blank, on white paper and
// on the dark background alike, while its black half prints as ink.
TEST_F(ArtProgramTest, TransparentPartsPrintAsBlankPaper) {
  for (const bool invert : {false, true}) {
    std::vector<std::string> args = {"-c", "8", At("half_clear.png")};
    if (invert) args.insert(args.begin(), "--invert");
    const Ran ran = Art(args);
    ASSERT_EQ(ran.status, 0) << ran.err;
    const std::u16string art = Utf8ToUtf16(ran.out);
    const std::u16string firstRow = art.substr(0, art.find(u'\n'));
    ASSERT_EQ(firstRow.size(), 8u);
    EXPECT_EQ(firstRow.substr(4), u"    ") << invert;
    if (invert) {
      EXPECT_EQ(firstRow.substr(0, 4), u"    ");  // black is the dark ground too
    } else {
      EXPECT_EQ(firstRow.substr(0, 4).find(u' '), std::u16string::npos);
    }
  }
}

TEST_F(ArtProgramTest, TextOfEveryKindIsTheSaversArtOfThePicture) {
  for (const char* name : kGoodPictures) {
    const Ran ran = Art({"--columns", "80", At(name)});
    EXPECT_EQ(ran.status, 0) << name << ": " << ran.err;
    EXPECT_EQ(ran.err, "") << name;
    const std::string expected = SaverArt(At(name), 80);
    EXPECT_EQ(ran.out, expected) << name;
    // Not a blank page: the pictures have light and dark parts.
    const std::u16string text = Utf8ToUtf16(ran.out);
    EXPECT_GE(std::set<char16_t>(text.begin(), text.end()).size(), 5u) << name;
  }
}

TEST_F(ArtProgramTest, WithoutColumnsTheSaversCountForA1920PixelScreen) {
  const Ran ran = Art({At("photo.jpg")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  linux_host::FreeTypeTextService text(96);
  const int cellWidth = text.CreateFont(u"Lucida Console", 4, true, TextQuality::Crisp)->Measure(u"A").width;
  ASSERT_GT(cellWidth, 0);
  EXPECT_EQ(ran.out, SaverArt(At("photo.jpg"), 1920 / cellWidth));
  EXPECT_EQ(Utf8ToUtf16(ran.out.substr(0, ran.out.find('\n'))).size(), 1920u / cellWidth);
}

TEST_F(ArtProgramTest, StandardInputGivesTheSameArtAsTheFile) {
  const Ran ran = Art({"-c", "60", "-"}, At("night.bmp"));
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, SaverArt(At("night.bmp"), 60));
}

TEST_F(ArtProgramTest, PngIsTheArtAsTheSaverPrintsIt) {
  const std::string png = folder_ + "/art.png";
  const Ran ran = Art({"-c", "50", "--png", png, At("photo.jpg")});
  ASSERT_EQ(ran.status, 0) << ran.err;

  // The saver's renderer printing the same art on a window just its size.
  SaverEngine engine;
  auto& [text, cell, resized, original, window, renderer, loader] = engine;
  PictureSize natural;
  ASSERT_TRUE(loader.Load(Utf8ToUtf16(At("photo.jpg")), original, &natural, 50, 1));
  const int rows = ArtRows(natural.width, natural.height, 50, renderer.CellWidth(), renderer.CellHeight());
  window.Resize(50 * renderer.CellWidth(), rows * renderer.CellHeight());
  TextTarget target(window);
  renderer.RenderArt(original, natural, 50, target);

  const MemorySurface printed = fakes::ReadPng(png);
  ASSERT_EQ(printed.Width(), window.Width());
  ASSERT_EQ(printed.Height(), window.Height());
  long long differing = 0;
  for (int y = 0; y < window.Height(); ++y) {
    for (int x = 0; x < window.Width(); ++x) differing += printed.Row(y)[x] != window.Row(y)[x];
  }
  EXPECT_EQ(differing, 0);
}

struct BadCase {
  const char* file;
  const char* reason;
};

TEST_F(ArtProgramTest, EveryBadPictureGetsOneLineAndTheRestIsConverted) {
  std::vector<BadCase> cases = {
      {"missing.jpg", "No such file or directory"},
      {"notes.jpg", "not a picture (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF or WMF)"},
      {"huge.bmp",
       "too large (100000 x 100000; the limit is 65535 pixels a side and 268435456 in all)"},
      {"vast.gif",
       "too large (65535 x 65535; the limit is 65535 pixels a side and 268435456 in all)"},
      {"cut.webp", "truncated: the file ends before its picture does"},
      {"cut.heic", "truncated: the file ends before its picture does"},
      {"cut.avif", "truncated: the file ends before its picture does"},
  };
  std::vector<std::string> args = {"-c", "40", At("photo.jpg")};
  std::string expectedErr;
  for (const BadCase& c : cases) {
    args.push_back(At(c.file));
    expectedErr += "glyphorama-art: " + At(c.file) + ": " + c.reason + "\n";
  }
  args.push_back(At("scene.gif"));
  const Ran ran = Art(args);
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, expectedErr);
  EXPECT_EQ(ran.out, SaverArt(At("photo.jpg"), 40) + "\n" + SaverArt(At("scene.gif"), 40));

  // Each alone, as well: the status says it failed.
  for (const BadCase& c : cases) {
    const Ran alone = Art({At(c.file)});
    EXPECT_EQ(alone.status, 1) << c.file;
    EXPECT_EQ(alone.out, "") << c.file;
    EXPECT_EQ(alone.err, "glyphorama-art: " + At(c.file) + ": " + c.reason + "\n") << c.file;
  }
}

// Names of bytes that are not UTF-8 or that a terminal would act on, for
// every kind, in a folder whose name is not UTF-8 either.
TEST_F(ArtProgramTest, EveryNameOpensWhateverItsBytesAndMessagesPrintItEscaped) {
  const struct {
    const char* stem;
    const char* printed;
  } names[] = {
      {"caf\xE9", "caf\\xe9"},                           // Latin-1
      {"\x89\xE6\x91\x9C", "\\x89\xE6\x91\x9C"},         // Shift_JIS (its tail is UTF-8)
      {"two\nlines", "two\\x0alines"},                   // a newline
      {"\x1B]0;title\x07red", "\\x1b]0;title\\x07red"},  // an escape sequence
  };
  const std::string odd = folder_ + "/odd-\xE9";
  const std::string shownOdd = folder_ + "/odd-\\xe9";
  fs::create_directories(odd);
  const char* const kinds[] = {"photo.jpg", "night.bmp", "scene.gif", "house.wmf"};
  std::vector<std::string> args = {"-c", "20"};
  std::string expected;
  for (const auto& name : names) {
    for (const char* kind : kinds) {
      const std::string path = odd + "/" + name.stem + fs::path(kind).extension().string();
      fs::copy_file(At(kind), path, fs::copy_options::overwrite_existing);
      args.push_back(path);
      expected += (expected.empty() ? "" : "\n") + SaverArt(At(kind), 20);
    }
  }
  const Ran named = Art(args);
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.err, "");
  EXPECT_EQ(named.out, expected);
  // Found by the folder walk too, each written under its own name.
  const std::string out = folder_ + "/odd-out";
  const Ran walked = Art({"-c", "20", "-r", "-o", out, odd});
  EXPECT_EQ(walked.status, 0) << walked.err;
  for (const auto& name : names) {
    for (const char* kind : kinds) {
      const std::string file = name.stem + fs::path(kind).extension().string();
      EXPECT_EQ(ReadAll(out + "/" + file + ".txt"), SaverArt(At(kind), 20)) << name.printed;
    }
  }
  // A failure names the file in one line, with nothing a terminal acts on.
  for (const auto& name : names) {
    const std::string missing = odd + "/" + name.stem + ".missing.jpg";
    const Ran ran = Art({missing});
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "glyphorama-art: " + shownOdd + "/" + name.printed +
                           ".missing.jpg: No such file or directory\n");
  }
  fs::remove_all(odd);
  fs::remove_all(out);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(text.substr(at, end - at));
  }
  return lines;
}

// Files cut short: the art shows the rows their data reaches, the rest as
// paper (the art's lightest character, as white gives), with a warning
// naming the file; the exit status is 3.
TEST_F(ArtProgramTest, APictureCutShortShowsWhatItHoldsWithAWarningAndStatus3) {
  enum Rows {
    kAll,    // every row of the art is the whole picture's
    kSplit,  // rows of the whole picture, and paper where the data ends
    kPasses  // an interlaced GIF's first passes: every row, of fewer pixels
  };
  const struct {
    const char* whole;
    double keep;  // of the file's bytes; below 0: all but two bytes
    Rows rows;
  } cases[] =
      {
          {"photo.jpg", -1, kAll},  // only the end-of-image marker missing
          {"photo.jpg", 0.5, kSplit}, {"progressive.jpg", -1, kAll},
          {"scene.gif", 0.6, kSplit}, {"interlaced.gif", 0.6, kPasses},
          {"night.bmp", 0.5, kSplit},  // bottom-up: its top rows are missing
      };
  const std::string paperRow = Lines(Art({"-c", "30", At("white.bmp")}).out).at(0);
  ASSERT_EQ(paperRow.find_first_not_of(paperRow.substr(0, 1)), std::string::npos);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.whole) + " " + std::to_string(c.keep));
    const std::string bytes = ReadAll(At(c.whole));
    const std::size_t keep =
        c.keep < 0 ? bytes.size() - 2 : static_cast<std::size_t>(bytes.size() * c.keep);
    const std::string cut = folder_ + "/cut-" + c.whole;
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, keep);
    const Ran ran = Art({"-c", "30", cut});
    EXPECT_EQ(ran.status, 3);
    EXPECT_EQ(ran.err, "glyphorama-art: warning: " + cut +
                           ": truncated: the file ends before its picture does; its art shows "
                           "what it holds, the rest as paper\n");
    const std::vector<std::string> whole = Lines(SaverArt(At(c.whole), 30)), got = Lines(ran.out);
    ASSERT_EQ(got.size(), whole.size());
    int same = 0, paper = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (got[i] == whole[i]) {
        ++same;
      } else if (got[i] == paperRow) {
        ++paper;
      }
    }
    const int rows = static_cast<int>(got.size());
    if (c.rows == kAll) {
      EXPECT_EQ(same, rows);
    } else if (c.rows == kSplit) {
      // But for the row where the data ends, partly decoded.
      EXPECT_GT(same, 2);
      EXPECT_GT(paper, 2);
      EXPECT_GE(same + paper, rows - 1);
    } else {
      EXPECT_EQ(paper, 0);
      EXPECT_LT(same, rows);
    }
    fs::remove(cut);
  }
  // With a whole picture after it, the status is still 3; with a failure, 1.
  const std::string cut = folder_ + "/cut.jpg";
  const std::string bytes = ReadAll(At("photo.jpg"));
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
  EXPECT_EQ(Art({"-c", "30", cut, At("scene.gif")}).status, 3);
  EXPECT_EQ(Art({"-c", "30", cut, At("notes.jpg")}).status, 1);
  EXPECT_EQ(Art({"-c", "30", "--quiet", cut}).status, 3);
  fs::remove(cut);
}

TEST_F(ArtProgramTest, AnUnreadablePictureSaysSo) {
  // Root reads any file; then the program runs as nobody, who cannot.
  std::string as;
  if (access(At("locked.jpg").c_str(), R_OK) == 0) {
    if (geteuid() != 0 || !Shell("command -v setpriv >/dev/null")) GTEST_SKIP() << "no user without rights";
    as = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  }
  const Ran ran = RunProgram(kProgram, {"--saver", "-c", "20", At("locked.jpg"), At("scene.gif")},
                             folder_, "/dev/null", as);
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "glyphorama-art: " + At("locked.jpg") + ": Permission denied\n");
  EXPECT_EQ(ran.out, SaverArt(At("scene.gif"), 20));
}

TEST_F(ArtProgramTest, ManyPicturesInInputOrder) {
  std::vector<std::string> args = {"-c", "30"};
  std::string expected;
  for (int round = 0; round < 4; ++round) {
    for (const char* name : kGoodPictures) {
      args.push_back(At(name));
      expected += (expected.empty() ? "" : "\n") + SaverArt(At(name), 30);
    }
  }
  const Ran ran = Art(args);
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");  // no progress line: standard error is no terminal
  EXPECT_EQ(ran.out, expected);
}

TEST_F(ArtProgramTest, OutputFolderFromAFolderWalk) {
  const std::string out = folder_ + "/out";
  const Ran ran = Art({"-c", "30", "-r", "-o", out, "--png", folder_ + "/pictures"});
  // The bad pictures in the folder fail; the good ones are written.
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "");
  for (const char* name : kGoodPictures) {
    EXPECT_EQ(ReadAll(out + "/" + name + ".txt"), SaverArt(At(name), 30)) << name;
    EXPECT_TRUE(fs::is_regular_file(out + "/" + name + ".png")) << name;
  }
  EXPECT_FALSE(fs::exists(out + "/notes.jpg.txt"));
  // A picture cut short gives the art of what it holds, with a warning.
  EXPECT_TRUE(fs::exists(out + "/cut.jpg.txt"));
  EXPECT_NE(ran.err.find("warning: " + At("cut.jpg") + ": truncated"), std::string::npos)
      << ran.err;
}

TEST_F(ArtProgramTest, AFontFileThatIsNoFontIsRefusedAndAMissingFamilyToldOfOnce) {
  struct Case {
    std::string font;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"/no/such.ttf", 2, "glyphorama-art: /no/such.ttf: No such file or directory\n"},
      {At("notes.jpg"), 2, "glyphorama-art: " + At("notes.jpg") + ": not a font (no face FreeType can read)\n"},
      {folder_, 2, "glyphorama-art: " + folder_ + ": Is a directory\n"},
  };
  for (const Case& c : cases) {
    const Ran ran = Art({"-c", "20", "--font", c.font, At("photo.jpg")});
    EXPECT_EQ(ran.status, c.status) << c.font;
    EXPECT_EQ(ran.err, c.err);
    EXPECT_EQ(ran.out, "") << c.font;
  }
  const Ran missing = Art({"-c", "20", "--font", "No Such Family 8e45", At("photo.jpg")});
  EXPECT_EQ(missing.status, 0);
  linux_host::FreeTypeTextService text(96, SaverEngine::ArtCharacters());
  const std::string used = Utf16ToUtf8(text.CreateFont(u"No Such Family 8e45", 4, true, TextQuality::Crisp)->FaceName());
  EXPECT_EQ(missing.err, "glyphorama-art: warning: No Such Family 8e45: no such font family; the art is printed in " + used + "\n");
  EXPECT_NE(missing.out, "");
}

// A pipe is read as standard input is, whatever names it; a device that
// is no stream is still refused.
TEST_F(ArtProgramTest, PipesAreReadAsStreamsAndDevicesRefused) {
  const std::string expected = SaverArt(At("night.bmp"), 30);
  const std::string art = Quoted(kProgram) + " --saver -c 30 ";
  const std::string out = folder_ + "/.piped";
  const std::string fifo = folder_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string command;
  };
  const Case cases[] = {
      {"/dev/stdin on a pipe", "cat " + Quoted(At("night.bmp")) + " | " + art + "/dev/stdin"},
      {"process substitution", "bash -c " + Quoted(art + "<(cat " + Quoted(At("night.bmp")) + ")")},
      {"a named pipe, named twice", "cat " + Quoted(At("night.bmp")) + " >" + Quoted(fifo) + " & " +
                                        art + Quoted(fifo) + " " + Quoted(fifo)},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Shell("timeout 60 sh -c " + Quoted(c.command) + " >" + Quoted(out))) << c.what;
    const std::string got = ReadAll(out);
    EXPECT_TRUE(got == expected || got == expected + "\n" + expected) << c.what;
  }
  const Ran device = Art({"-c", "30", "/dev/null", "/dev/stdin", At("night.bmp")}, "/dev/zero");
  EXPECT_EQ(device.status, 1);
  EXPECT_EQ(device.err, "glyphorama-art: /dev/null: not a regular file\n"
                        "glyphorama-art: /dev/stdin: not a regular file\n");
  EXPECT_EQ(device.out, expected);
  fs::remove(fifo);
}

// Standard output that cannot take the art, and files beyond the file size
// limit: each failure is told with the system's reason, and no output file
// is left half written, nor a temporary file beside it.
TEST_F(ArtProgramTest, WritesThatFailSayWhyAndLeaveNoPartialFile) {
  const Ran full = RunProgram(kProgram, {"-c", "40", At("photo.jpg")}, folder_, "/dev/null", "", "/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "glyphorama-art: standard output: cannot be written: No space left on device\n");

  const Ran closed = RunIntoClosedPipe(kProgram, {"-c", "40", At("photo.jpg"), At("scene.gif")}, folder_);
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err, "glyphorama-art: standard output: cannot be written: Broken pipe\n");

  // 512 bytes at most per file. The art of 40 columns and its PNG are
  // larger, but small enough to wait in the stream's buffer until the
  // commit flushes it, which is where the limit is met.
  const std::string out = folder_ + "/limited";
  fs::create_directories(out);
  std::ofstream(out + "/photo.jpg.txt") << "an earlier run";
  const Ran limited = Art({"-c", "40", "-o", out, "--png", At("photo.jpg")}, "/dev/null",
                          "sh -c 'ulimit -f 1 && exec \"$0\" \"$@\"'");
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err, "glyphorama-art: " + out +
                             "/photo.jpg.txt: File too large (" + out + "/photo.jpg.txt is left from an earlier run)\n"
                         "glyphorama-art: " + out + "/photo.jpg.png: File too large\n");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(out)) names.insert(entry.path().filename());
  EXPECT_EQ(names, std::set<std::string>{"photo.jpg.txt"});
  EXPECT_EQ(ReadAll(out + "/photo.jpg.txt"), "an earlier run");
}

// 200 pictures with at most 64 descriptors open: every load gives its
// descriptors back, so the batch converts them all.
TEST_F(ArtProgramTest, ABatchOf200PicturesRunsUnderALimitOf64OpenFiles) {
  const std::string many = folder_ + "/many";
  fs::create_directories(many);
  const char* const kinds[] = {"photo.jpg", "night.bmp", "scene.gif", "house.wmf"};
  std::string expected[4];
  for (int k = 0; k < 4; ++k) expected[k] = SaverArt(At(kinds[k]), 20);
  std::vector<std::string> args = {"-c", "20"};
  std::string all;
  for (int i = 0; i < 200; ++i) {
    const std::string path = many + "/" + std::to_string(i) + "-" + kinds[i % 4];
    fs::copy_file(At(kinds[i % 4]), path);
    args.push_back(path);
    all += (i ? "\n" : "") + expected[i % 4];
  }
  const Ran ran = Art(args, "/dev/null", "sh -c 'ulimit -n 64 && exec \"$0\" \"$@\"'");
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.err, "");
  EXPECT_TRUE(ran.out == all) << "the art of 200 pictures differs";
  fs::remove_all(many);
}

TEST_F(ArtProgramTest, UsageErrorsExitWith2AndOneLineWithTheWayToHelp) {
  const std::vector<std::vector<std::string>> cases = {{},
                                                       {"--columns", "0", "a.jpg"},
                                                       {"--bogus", "a.jpg"},
                                                       {"--charset", "ebcdic", "a.jpg"},
                                                       {"-ix", "a.jpg"},
                                                       {"--c=4", "a.jpg"}};
  for (const auto& args : cases) {
    const Ran ran = Art(args);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_TRUE(ran.err.starts_with("glyphorama-art: ")) << ran.err;
    EXPECT_TRUE(ran.err.ends_with("\nTry 'glyphorama-art --help'.\n")) << ran.err;
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 2) << ran.err;
  }
  const Ran help = Art({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: glyphorama-art")) << help.out;
}

}  // namespace
}  // namespace glyph::art::e2e
