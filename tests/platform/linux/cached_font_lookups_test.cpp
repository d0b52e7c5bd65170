/*
 * Runs the cached lookups against a private fontconfig and compares their answers with those of a
 * new fontconfig session. A typical scenario is a chain of runs that meet through the cache file:
 * one run fills it, the test changes or spoils something, and later runs must still answer right.
 * ConfigurationsLoaded tells whether a run got by with the file (0) or had to load fontconfig (1).
 * The changes and spoilings are tables of lambdas, run by parameterized fixtures built on the
 * common one.
 */
#include "platform/linux/cached_font_lookups.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/linux/font_lookup_places.h"
#include "platform/linux/fontconfig_session.h"
#include "platform/linux/case_name.h"
#include "platform/linux/scoped_environment.h"
#include "support/temp_folder.h"

namespace glyph::linux_host {
namespace {

namespace fs = std::filesystem;
using glyph::testing::ReadBytes;
using glyph::testing::WriteBytes;

const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu";

// A fontconfig of the test's own: a configuration file (in a folder of its
// own, which is stamped too) naming one font folder (with an empty
// subfolder) that holds DejaVu Sans Mono alone, a home and a cache home
// inside the test's folder. A "run" is one
// CachedFontLookups, as one process of the programs has.
class CachedFontLookupsTest : public ::testing::Test {
 public:
  // For the changes the table of cases makes.
  void Copy(const char* font, const fs::path& to) {
    // One case copies another font over a file that is already there; without overwrite_existing,
    // copy_file would throw.
    fs::copy_file(kDejaVu / font, to, fs::copy_options::overwrite_existing);
  }
  const fs::path& Fonts() const { return fonts_; }
  const fs::path& Config() const { return config_; }
  glyph::testing::ScopedEnvironment& Environment() { return environment_; }
  fs::path Home() const { return folder_.path() / "home"; }

 protected:
  // Everything that steers fontconfig is set here, before a test's first Run() or Fresh(), since
  // both depend on the environment at the time of the call.
  void SetUp() override {
    fonts_ = folder_.Folder("fonts");
    folder_.Folder("fonts/more");
    fs::copy_file(kDejaVu / "DejaVuSansMono.ttf", fonts_ / "DejaVuSansMono.ttf");
    folder_.Folder("etc");
    config_ = folder_.Write("etc/fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" +
                                                  fonts_.string() + "</dir></fontconfig>\n");
    environment_.Set("FONTCONFIG_FILE", config_.string());
    environment_.Set("HOME", folder_.Folder("home").string());
    environment_.Set("XDG_CACHE_HOME", (folder_.path() / "cache").string());
    // Values inherited from the machine would lead fontconfig to other files and make the results
    // differ from one machine to the next.
    for (const char* name :
         {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      environment_.Unset(name);
    }
  }

  // The path is worked out anew on each call, so a test that changes XDG_CACHE_HOME must do so
  // before Run().
  CachedFontLookups Run() const { return CachedFontLookups(FontLookupCachePath()); }
  // Spells out where the cache lands for the cache home set in SetUp; it must agree with what
  // FontLookupCachePath() gives.
  fs::path CacheFile() const { return folder_.path() / "cache/glyphorama/font-lookups"; }

  // What fontconfig itself answers now, without any cache.
  static std::optional<FontFile> Fresh(const FontLookupKey& key) {
    // A new session for each call, so that the answer reflects the fonts, configuration and
    // environment as they are now, not as an earlier call found them.
    return FontconfigSession().Answer(key);
  }

  glyph::testing::TempFolder folder_{"font-lookups-test"};
  glyph::testing::ScopedEnvironment environment_;
  fs::path fonts_;
  fs::path config_;
};

const FontLookupKey kMono{FontLookupKind::kFamily, "test", "DejaVu Sans Mono", {}};
const FontLookupKey kSans{FontLookupKind::kFamily, "test", "DejaVu Sans", {}};
const FontLookupKey kMissing{FontLookupKind::kFamily, "test", "No Such Face", {}};
const FontLookupKey kAnyFace{FontLookupKind::kAnyFace, "test", "serif", {}};
// The characters are out of code point order on purpose (0x41, 0x2588, 0xE9): the key holds them
// as a sorted set.
const FontLookupKey kFixedPitch = FixedPitchKey("test", U"A\u2588\u00e9");

TEST_F(CachedFontLookupsTest, ASecondRunIsAnsweredWithoutLoadingFontconfig) {
  // Both kinds of outcome are covered: kSans has no font here, and that "nothing found" must come
  // from the file too, or the second run would have to load fontconfig.
  const std::vector<FontLookupKey> keys = {kMono, kSans, kMissing, kAnyFace, kFixedPitch};
  std::vector<std::optional<FontFile>> first;
  CachedFontLookups run1 = Run();
  for (const FontLookupKey& key : keys) first.push_back(run1.Find(key));
  EXPECT_EQ(run1.ConfigurationsLoaded(), 1);
  ASSERT_TRUE(first[0].has_value());
  EXPECT_EQ(first[0]->path, (fonts_ / "DejaVuSansMono.ttf").string());
  EXPECT_FALSE(first[1].has_value()) << "only the mono face is in the font folder";

  // The first run is still alive at this point, so the file has to be written by the time Find
  // returns; writing it on destruction would be too late for this test.
  CachedFontLookups run2 = Run();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(run2.Find(keys[i]), first[i]) << keys[i].name;
    EXPECT_EQ(run2.Find(keys[i]), Fresh(keys[i])) << keys[i].name;
  }
  // Fresh loads fontconfig in sessions of its own, which this count leaves out.
  EXPECT_EQ(run2.ConfigurationsLoaded(), 0);
}

// The second run answers kMono from the file (0 loads), then meets a key the file lacks (1 load).
// The third needs both keys without a load, which works only if the second run's write kept the
// older entry.
TEST_F(CachedFontLookupsTest, ALookupTheFileLacksIsAddedBesideTheOthers) {
  Run().Find(kMono);
  CachedFontLookups run2 = Run();
  EXPECT_EQ(run2.Find(kMono), Fresh(kMono));
  EXPECT_EQ(run2.ConfigurationsLoaded(), 0);
  EXPECT_EQ(run2.Find(kFixedPitch), Fresh(kFixedPitch));
  EXPECT_EQ(run2.ConfigurationsLoaded(), 1);

  CachedFontLookups run3 = Run();
  run3.Find(kMono);
  run3.Find(kFixedPitch);
  EXPECT_EQ(run3.ConfigurationsLoaded(), 0);
}

void Touch(const fs::path& path) {
  // The first element is the access time, left alone by UTIME_OMIT; the second sets the
  // modification time to a fixed 2,000,000,000 seconds. The contents stay the same, so only the
  // time stamp can give the change away, even when the file was made a moment ago.
  const timespec later[2] = {{0, UTIME_OMIT}, {2'000'000'000, 0}};
  utimensat(AT_FDCWD, path.c_str(), later, 0);
}

// Something that steers fontconfig changes between two runs.
struct Change {
  const char* what;
  std::function<void(CachedFontLookupsTest&)> make;
};
void PrintTo(const Change& c, std::ostream* out) { *out << c.what; }
class ChangeBetweenRunsTest : public CachedFontLookupsTest,
                              public ::testing::WithParamInterface<Change> {};

// The middle run must notice the change, load fontconfig once for all three keys and leave a file
// that serves the last run with no load. kSans is among the keys because several changes add that
// very font: a remembered "nothing found" would then be wrong.
TEST_P(ChangeBetweenRunsTest, MakesTheNextRunLoadFontconfigAndAnswerAfresh) {
  const std::vector<FontLookupKey> keys = {kMono, kSans, kFixedPitch};
  CachedFontLookups run1 = Run();
  for (const FontLookupKey& key : keys) run1.Find(key);

  GetParam().make(*this);
  CachedFontLookups run2 = Run();
  for (const FontLookupKey& key : keys) EXPECT_EQ(run2.Find(key), Fresh(key)) << key.name;
  EXPECT_EQ(run2.ConfigurationsLoaded(), 1);

  CachedFontLookups run3 = Run();
  for (const FontLookupKey& key : keys) EXPECT_EQ(run3.Find(key), Fresh(key)) << key.name;
  EXPECT_EQ(run3.ConfigurationsLoaded(), 0) << "the second run wrote the file anew";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangeBetweenRunsTest,
    ::testing::Values(
        Change{"a font added to the font folder",
               [](CachedFontLookupsTest& t) {
                 t.Copy("DejaVuSans.ttf", t.Fonts() / "DejaVuSans.ttf");
               }},
        Change{"a font added to a subfolder",
               [](CachedFontLookupsTest& t) {
                 // A new entry alters the modification time of the folder that holds it, not of
                 // the parent, so a stamp on the top font folder alone would miss this.
                 t.Copy("DejaVuSans.ttf", t.Fonts() / "more/DejaVuSans.ttf");
               }},
        Change{"the answer's font file rewritten in place",
               [](CachedFontLookupsTest& t) {
                 // Rewriting a file's contents leaves its folder's modification time as it was;
                 // the stamp of the font file itself has to show the change.
                 t.Copy("DejaVuSans.ttf", t.Fonts() / "DejaVuSansMono.ttf");
               }},
        Change{"the configuration file touched",
               [](CachedFontLookupsTest& t) { Touch(t.Config()); }},
        Change{"a user configuration made",
               [](CachedFontLookupsTest& t) {
                 // Nothing existed at this place during the first run, so the record must also
                 // remember which places were absent. With XDG_CONFIG_HOME unset, the home's
                 // .config is the one that counts.
                 fs::create_directories(t.Home() / ".config/fontconfig");
                 WriteBytes(t.Home() / ".config/fontconfig/fonts.conf", "<fontconfig/>");
               }},
        Change{"a .fonts folder made in the home",
               [](CachedFontLookupsTest& t) { fs::create_directories(t.Home() / ".fonts"); }},
        Change{"XDG_DATA_HOME set",
               [](CachedFontLookupsTest& t) {
                 // No file changes here, only a variable, so file stamps alone could not reveal
                 // it.
                 t.Environment().Set("XDG_DATA_HOME", t.Home().string());
               }},
        Change{"the language changed",
               [](CachedFontLookupsTest& t) { t.Environment().Set("FC_LANG", "ja"); }}),
    [](const auto& info) { return glyph::testing::CaseName(info.param.what); });

// The file as the first run left it, spoiled.
struct Spoiling {
  const char* what;
  std::function<void(const fs::path& file)> spoil;
  bool rewritten;  // whether the next run can put a good file in its place
};
void PrintTo(const Spoiling& c, std::ostream* out) { *out << c.what; }
class SpoiledFileTest : public CachedFontLookupsTest,
                        public ::testing::WithParamInterface<Spoiling> {};

TEST_P(SpoiledFileTest, IsNotTrustedAndTheAnswersStayRight) {
  Run().Find(kMono);
  GetParam().spoil(CacheFile());

  CachedFontLookups run2 = Run();
  EXPECT_EQ(run2.Find(kMono), Fresh(kMono));
  EXPECT_EQ(run2.ConfigurationsLoaded(), 1);
  CachedFontLookups run3 = Run();
  EXPECT_EQ(run3.Find(kMono), Fresh(kMono));
  // The second run had to load because of the spoiled file. If it could put a good one in its
  // place, the third run needs no load; if not, the third run pays for a load again.
  EXPECT_EQ(run3.ConfigurationsLoaded(), GetParam().rewritten ? 0 : 1);
}

// The bytes without the whole line holding `part`.
std::string WithoutLineOf(std::string bytes, std::string_view part) {
  const std::size_t at = bytes.find(part);
  if (at == std::string::npos) return bytes;
  // On the first line rfind finds nothing, and npos + 1 wraps to 0, the start of the text. For
  // "a\nbc\n" and part "c": at is 3, start is 2, and 3 bytes go, which leaves "a\n".
  const std::size_t start = bytes.rfind('\n', at) + 1;
  return bytes.erase(start, bytes.find('\n', at) + 1 - start);
}

INSTANTIATE_TEST_SUITE_P(
    Spoilings, SpoiledFileTest,
    ::testing::Values(
        Spoiling{"random bytes", [](const fs::path& f) { WriteBytes(f, "\x7f\0garbage\n\xff"); },
                 true},
        Spoiling{"cut short",
                 [](const fs::path& f) {
                   const std::string bytes = ReadBytes(f);
                   // Only the very last byte goes, so every entry is still whole and just the
                   // ending can tell that the file is incomplete.
                   WriteBytes(f, bytes.substr(0, bytes.size() - 1));
                 },
                 true},
        Spoiling{"empty", [](const fs::path& f) { WriteBytes(f, ""); }, true},
        // Still well formed, but longer than any file this code writes.
        Spoiling{"past the size cap",
                 [](const fs::path& f) {
                   std::string bytes = ReadBytes(f);
                   std::string absent;
                   // Each added line is 33 bytes and stamps a path as absent. The loop ends once
                   // these lines alone exceed the cap, whatever the size of the original file.
                   while (absent.size() <= kMaxFontLookupCacheBytes) {
                     absent += "S 19:/nowhere/0123456789 0 0 0 0\n";
                   }
                   // Goes in right before the first answer line, so the added stamps stand with
                   // the other stamps; the + 1 steps over the new line that was matched.
                   WriteBytes(f, bytes.insert(bytes.find("\nL ") + 1, absent));
                 },
                 true},
        // Well formed and every stamp holds, but it stamps none of the
        // user's places, so nothing says it came from this code.
        Spoiling{"without the user's places",
                 [](const fs::path& f) { WriteBytes(f, WithoutLineOf(ReadBytes(f), "/.fonts ")); },
                 true},
        Spoiling{"a folder in its place",
                 [](const fs::path& f) {
                   fs::remove(f);
                   // A file cannot be renamed over a folder, and the entry inside keeps the folder
                   // from being removed as an empty one, so no run can store its answers.
                   fs::create_directories(f / "x");
                 },
                 false},
        Spoiling{"a FIFO in its place",
                 [](const fs::path& f) {
                   fs::remove(f);
                   // An ordinary blocking open for reading would wait here for a writer and hang
                   // the test. A rename can replace a FIFO, so the next run is expected to mend
                   // this one.
                   mkfifo(f.c_str(), 0600);
                 },
                 true}),
    [](const auto& info) { return glyph::testing::CaseName(info.param.what); });

TEST_F(CachedFontLookupsTest, MendingAConfigurationFileThatFailedToLoadIsSeen) {
  const std::string good = ReadBytes(config_);
  // The elements are never closed, so the file cannot be parsed.
  WriteBytes(config_, "<fontconfig><dir>");
  ::testing::internal::CaptureStderr();  // fontconfig's complaint
  CachedFontLookups run1 = Run();
  run1.Find(kMono);
  ::testing::internal::GetCapturedStderr();
  WriteBytes(config_, good);

  CachedFontLookups run2 = Run();
  EXPECT_EQ(run2.Find(kMono), Fresh(kMono));
  // One load shows that nothing the failed run may have left behind was used as an answer.
  EXPECT_EQ(run2.ConfigurationsLoaded(), 1);
}

TEST_F(CachedFontLookupsTest, AnUnwritableCacheHomeStillGivesFontconfigsAnswers) {
  // A file where the cache home should be: no folder can be made in it,
  // whoever runs the test.
  environment_.Set("XDG_CACHE_HOME", folder_.Write("not-a-folder", "x").string());
  for (int run = 0; run < 2; ++run) {
    ::testing::internal::CaptureStderr();
    CachedFontLookups lookups = Run();
    EXPECT_EQ(lookups.Find(kMono), Fresh(kMono));
    EXPECT_EQ(lookups.Find(kFixedPitch), Fresh(kFixedPitch));
    // Two lookups share one load within a run, but with nowhere to store the answers the second
    // run must load again.
    EXPECT_EQ(lookups.ConfigurationsLoaded(), 1);
    // Failing to write the cache must also stay silent, since it does not affect the answers.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
}

}  // namespace
}  // namespace glyph::linux_host
