/*
 * Reads the process environment to say which settings steer fontconfig, where the user's own
 * fontconfig files belong and where the lookup cache lives. Nothing is kept between calls, so each
 * reflects the variables as they are then. The folder helpers treat an empty variable as unset,
 * while the environment snapshot keeps the two apart. No path is checked for existence here.
 */
#include "platform/linux/font_lookup_places.h"

#include <cstdlib>
#include <string_view>

namespace glyph::linux_host {
namespace {

// Snapshots are compared as whole vectors, so reordering or extending this list makes records
// saved under the old one fail to match.
constexpr const char* kSteeringVariables[] = {"FONTCONFIG_FILE",
                                              "FONTCONFIG_PATH",
                                              "FONTCONFIG_SYSROOT",
                                              "HOME",
                                              "XDG_CONFIG_HOME",
                                              "XDG_DATA_HOME",
                                              "XDG_CACHE_HOME",
                                              "FC_LANG",
                                              "LC_ALL",
                                              "LC_CTYPE",
                                              "LANG"};

// A variable's value when it is set and not empty.
std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

std::optional<std::string> UnderHome(std::string_view rest) {
  const std::optional<std::string> home = Variable("HOME");
  if (!home) return std::nullopt;
  return *home + "/" + std::string(rest);
}

// An XDG base folder: the variable when set, else its default under HOME.
// The XDG rules say to ignore a relative value, and this program's own
// cache does; fontconfig takes it as it is, so its places do too.
enum class Relative { kIgnored, kTaken };
std::optional<std::string> XdgFolder(const char* variable, std::string_view underHome,
                                     Relative relative) {
  std::optional<std::string> set = Variable(variable);
  // With XDG_CONFIG_HOME=conf, kTaken gives conf while kIgnored falls through to the default under
  // HOME. Variable never returns an empty string, so front() has a character to read.
  if (set && (relative == Relative::kTaken || set->front() == '/')) return set;
  return UnderHome(underHome);
}

}  // namespace

std::vector<EnvironmentValue> FontconfigEnvironment() {
  std::vector<EnvironmentValue> values;
  for (const char* name : kSteeringVariables) {
    const char* value = std::getenv(name);
    // Unset is kept as nullopt and empty as an empty string, so going from one to the other makes
    // a saved record stale.
    values.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
  }
  return values;
}

std::vector<std::string> UserFontconfigPaths() {
  std::vector<std::string> paths;
  if (const auto config = XdgFolder("XDG_CONFIG_HOME", ".config", Relative::kTaken)) {
    paths.push_back(*config + "/fontconfig");
    paths.push_back(*config + "/fontconfig/fonts.conf");
    paths.push_back(*config + "/fontconfig/conf.d");
  }
  if (const auto data = XdgFolder("XDG_DATA_HOME", ".local/share", Relative::kTaken)) {
    paths.push_back(*data + "/fonts");
  }
  if (const auto home = Variable("HOME")) {
    paths.push_back(*home + "/.fonts.conf");
    paths.push_back(*home + "/.fonts");
  }
  return paths;
}

std::optional<std::string> FontLookupCachePath() {
  const std::optional<std::string> cacheHome =
      XdgFolder("XDG_CACHE_HOME", ".cache", Relative::kIgnored);
  // With no path, CachedFontLookups neither reads nor saves a record.
  if (!cacheHome) return std::nullopt;
  return *cacheHome + "/glyphorama/font-lookups";
}

}  // namespace glyph::linux_host
