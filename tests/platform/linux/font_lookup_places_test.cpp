/*
 * Checks the paths and values that font lookups derive from the environment: the cache file's
 * place, the user's fontconfig places and the recorded variables. Each test sets the variables
 * first and then calls the function under test, which has to see the values of that moment.
 */
#include "platform/linux/font_lookup_places.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/linux/case_name.h"
#include "platform/linux/scoped_environment.h"

namespace glyph::linux_host {
namespace {

struct CacheHome {
  const char* what;
  const char* home;       // nullptr: unset
  const char* cacheHome;  // nullptr: unset
  // Empty when neither variable gives a usable place for the file.
  std::optional<std::string> file;
};
void PrintTo(const CacheHome& c, std::ostream* out) { *out << c.what; }
class FontLookupCachePathTest : public ::testing::TestWithParam<CacheHome> {};

TEST_P(FontLookupCachePathTest, FollowsTheXdgRules) {
  glyph::testing::ScopedEnvironment environment;
  const auto put = [&](const char* name, const char* value) {
    // A null value unsets the variable while "" sets it to empty. The table needs both, though
    // either way an unusable cache home falls back to the home.
    value ? environment.Set(name, value) : environment.Unset(name);
  };
  put("HOME", GetParam().home);
  put("XDG_CACHE_HOME", GetParam().cacheHome);
  // For home "/h" and cache home "relative", the relative path is dropped and the result starts
  // with "/h/.cache"; with an empty home as well, there is no path at all.
  EXPECT_EQ(FontLookupCachePath(), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Homes, FontLookupCachePathTest,
    ::testing::Values(
        CacheHome{"absolute cache home", "/h", "/c", "/c/glyphorama/font-lookups"},
        CacheHome{"unset cache home", "/h", nullptr, "/h/.cache/glyphorama/font-lookups"},
        CacheHome{"empty cache home", "/h", "", "/h/.cache/glyphorama/font-lookups"},
        CacheHome{"relative cache home ignored", "/h", "relative",
                  "/h/.cache/glyphorama/font-lookups"},
        CacheHome{"cache home without a home", nullptr, "/c", "/c/glyphorama/font-lookups"},
        CacheHome{"neither", nullptr, nullptr, std::nullopt},
        CacheHome{"empty home and relative cache home", "", "relative", std::nullopt}),
    [](const auto& info) { return glyph::testing::CaseName(info.param.what); });

TEST(UserFontconfigPathsTest, AreTheXdgFoldersWhenSetElseTheHomeDefaults) {
  glyph::testing::ScopedEnvironment environment;
  environment.Set("HOME", "/h");
  environment.Set("XDG_CONFIG_HOME", "/config");
  environment.Unset("XDG_DATA_HOME");
  const std::vector<std::string> paths = UserFontconfigPaths();
  for (const char* expected : {"/config/fontconfig", "/config/fontconfig/conf.d",
                               "/h/.local/share/fonts", "/h/.fonts", "/h/.fonts.conf"}) {
    EXPECT_NE(std::find(paths.begin(), paths.end(), expected), paths.end()) << expected;
  }
  // The folder that is set replaces the default under the home; it is not searched in addition to
  // it.
  EXPECT_EQ(std::find(paths.begin(), paths.end(), "/h/.config/fontconfig"), paths.end());
}

TEST(FontconfigEnvironmentTest, TellsUnsetFromEmpty) {
  glyph::testing::ScopedEnvironment environment;
  environment.Unset("FONTCONFIG_FILE");
  const std::vector<EnvironmentValue> unset = FontconfigEnvironment();
  environment.Set("FONTCONFIG_FILE", "");
  // Only this variable changes between the two calls, so a difference can come from nothing else.
  // Treating empty as unset would make the two lists equal.
  EXPECT_NE(FontconfigEnvironment(), unset);
}

}  // namespace
}  // namespace glyph::linux_host
