#include "platform/linux/fontconfig_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/font_lookup_record.h"
#include "platform/linux/scoped_environment.h"
#include "support/temp_folder.h"

namespace glyph::linux_host {
namespace {

namespace fs = std::filesystem;

// DejaVu Sans is proportional; DejaVu Sans Mono is the preferred stand-in;
// Wine's Courier is fixed-pitch and preferred by nothing, so only its
// spacing makes it the stand-in.
const fs::path kProportional = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const fs::path kPreferred = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const fs::path kOtherFixed = "/usr/share/wine/fonts/courier.ttf";

// A fontconfig of the test's own, whose one font folder holds the given
// font files alone.
class FixedPitchSubstituteTest : public ::testing::Test {
 protected:
  std::optional<FontFile> SubstituteAmong(const std::vector<fs::path>& fonts) {
    const fs::path folder = folder_.Folder("fonts");
    for (const fs::path& font : fonts) {
      // An EXPECT, because ASSERT macros cannot be used in a function that returns a value. With a
      // font missing, this message comes first and copy_file then throws.
      EXPECT_TRUE(fs::exists(font)) << font << " is not installed (scripts/install-deps.sh)";
      fs::copy_file(font, folder / font.filename());
    }
    const fs::path config = folder_.Write(
        "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + folder.string() +
                          "</dir></fontconfig>\n");
    environment_.Set("FONTCONFIG_FILE", config.string());
    environment_.Set("HOME", folder_.Folder("home").string());
    environment_.Set("XDG_CACHE_HOME", (folder_.path() / "cache").string());
    for (const char* name :
         {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      environment_.Unset(name);
    }
    // The session is created only now, after the variables are set, so that it loads the test's
    // configuration.
    return FontconfigSession().Answer(FixedPitchKey("test", U"A"));
  }

  // Answers name the copy in the test's folder, not the installed original.
  fs::path Copied(const fs::path& font) const {
    return folder_.path() / "fonts" / font.filename();
  }

  glyph::testing::TempFolder folder_{"fontconfig-session-test"};
  glyph::testing::ScopedEnvironment environment_;
};

TEST_F(FixedPitchSubstituteTest, IsTheFixedPitchFaceWhenThePreferredOneIsMissing) {
  const std::optional<FontFile> found = SubstituteAmong({kProportional, kOtherFixed});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, Copied(kOtherFixed).string());
}

TEST_F(FixedPitchSubstituteTest, IsThePreferredFaceWhenItIsInstalled) {
  // Both fixed-pitch faces are present, so spacing alone cannot decide; the preference has to.
  const std::optional<FontFile> found = SubstituteAmong({kProportional, kOtherFixed, kPreferred});
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, Copied(kPreferred).string());
}

TEST_F(FixedPitchSubstituteTest, IsNothingWhereEveryFaceIsProportional) {
  // This font does contain "A", so the empty answer is due to its spacing and not to a missing
  // character.
  EXPECT_FALSE(SubstituteAmong({kProportional}));
}

}  // namespace
}  // namespace glyph::linux_host
