#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/font_lookup_record.h"

namespace glyph::linux_host {

// The environment variables that steer what fontconfig loads and how it
// matches, read now, in a fixed order: its own (FONTCONFIG_FILE,
// FONTCONFIG_PATH, FONTCONFIG_SYSROOT), the homes it finds the user's
// files under (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME) and
// the ones its default language comes from (FC_LANG, LC_ALL, LC_CTYPE,
// LANG).
std::vector<EnvironmentValue> FontconfigEnvironment();

// Where the user's own fontconfig files go, present or not, so that one
// made later is seen: the configuration folder ($XDG_CONFIG_HOME/fontconfig,
// else ~/.config/fontconfig) with its fonts.conf and conf.d, ~/.fonts.conf,
// ~/.fonts and the data folder's fonts ($XDG_DATA_HOME/fonts, else
// ~/.local/share/fonts). Paths under an unset or empty HOME are left out.
std::vector<std::string> UserFontconfigPaths();

// The cache file: $XDG_CACHE_HOME/glyphorama/font-lookups when that home
// is an absolute path, else $HOME/.cache/glyphorama/font-lookups; nothing
// when neither is known.
std::optional<std::string> FontLookupCachePath();

}  // namespace glyph::linux_host
