/*
 * Loads a fontconfig configuration of its own and puts lookups to it, copying each result into
 * plain strings so that no fontconfig memory is handed out. A family lookup builds a pattern, lets
 * the configuration's rules and the defaults fill it in, and asks for the best match; the
 * fixed-pitch lookup tries the preferred families this way before going through a sorted list of
 * fonts. The session also lists the files and folders whose change could alter its answers. If
 * loading failed, answers are empty and no paths are listed.
 */
#include "platform/linux/fontconfig_session.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <string_view>

#include "base/ascii.h"
#include "platform/linux/font_lookup.h"

namespace glyph::linux_host {
namespace {

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct StrListFree {
  void operator()(FcStrList* l) const { FcStrListDone(l); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

// The result points into keep, so it lasts only while keep lives unchanged; the copy adds the
// terminating zero that a string_view may lack.
const FcChar8* Text(std::string_view s, std::string* keep) {
  keep->assign(s);
  return reinterpret_cast<const FcChar8*>(keep->c_str());
}

// The strings belong to the pattern, so they are copied before it is released. No file means no
// answer, while a missing index or family becomes 0 or an empty string.
std::optional<FontFile> FileOf(FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  FcChar8* family = nullptr;
  FcPatternGetString(font, FC_FAMILY, 0, &family);
  return FontFile{reinterpret_cast<const char*>(file), index,
                  family ? reinterpret_cast<const char*>(family) : ""};
}

bool HasFamily(FcPattern* font, std::string_view family) {
  FcChar8* name = nullptr;
  // A font can carry several family names; asking for an index past the last one ends the loop.
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (AsciiEqualIgnoringCase(family, std::string_view(reinterpret_cast<const char*>(name)))) {
      return true;
    }
  }
  return false;
}

bool Covers(FcPattern* font, const FcCharSet* needed) {
  FcCharSet* has = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &has) != FcResultMatch || !has) return false;
  return FcCharSetIsSubset(needed, has);
}

bool IsFixedPitch(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  // Spacing values rise from proportional (0) through dual (90) and mono (100) to charcell (110),
  // so charcell passes and dual does not. A font that states no spacing fails.
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
}

Pattern Match(FcConfig* config, std::string_view family) {
  std::string keep;
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, Text(family, &keep));
  // The rules run first and the defaults then fill what is still unset; FcFontMatch expects both
  // to have been done.
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(config, pattern.get(), &result));
}

std::optional<FontFile> FindFamily(FcConfig* config, std::string_view family) {
  const Pattern match = Match(config, family);
  if (!match || !HasFamily(match.get(), family)) return std::nullopt;
  return FileOf(match.get());
}

std::optional<FontFile> FindAnyFace(FcConfig* config, std::string_view family) {
  const Pattern match = Match(config, family);
  if (!match) return std::nullopt;
  return FileOf(match.get());
}

std::optional<FontFile> FindFixedPitchSubstitute(FcConfig* config, const std::u32string& needed) {
  const std::unique_ptr<FcCharSet, CharSetFree> wanted(FcCharSetCreate());
  for (char32_t c : needed) FcCharSetAddChar(wanted.get(), c);

  for (std::string_view preferred : kPreferredFixedPitch) {
    const Pattern match = Match(config, preferred);
    if (match && HasFamily(match.get(), preferred) && Covers(match.get(), wanted.get())) {
      return FileOf(match.get());
    }
  }

  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcFontSet, FontSetFree> sorted(
      FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return std::nullopt;
  FcPattern* firstFixed = nullptr;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    if (!IsFixedPitch(font)) continue;
    // Kept as the last resort. If the first fixed-pitch font lacks a needed character and the
    // second has them all, the second wins; if none has them all, the first is returned.
    if (!firstFixed) firstFixed = font;
    if (Covers(font, wanted.get())) return FileOf(font);
  }
  if (!firstFixed) return std::nullopt;
  return FileOf(firstFixed);
}

// Takes ownership of the list and copies each path out of it; a null list adds nothing.
void AddAll(FcStrList* list, std::vector<std::string>* paths) {
  const std::unique_ptr<FcStrList, StrListFree> owned(list);
  if (!owned) return;
  while (const FcChar8* path = FcStrListNext(owned.get())) {
    paths->emplace_back(reinterpret_cast<const char*>(path));
  }
}

// The main configuration file, FONTCONFIG_FILE or fontconfig's default.
// A file that failed to load is missing from the list of loaded ones, and
// fontconfig names no file that is missing, so both ways are added: then
// mending or making the file is seen.
void AddMainConfiguration(FcConfig* config, std::vector<std::string>* paths) {
  if (FcChar8* found = FcConfigGetFilename(config, nullptr)) {
    paths->emplace_back(reinterpret_cast<const char*>(found));
    FcStrFree(found);
  }
  const char* named = std::getenv("FONTCONFIG_FILE");
  if (named && named[0] == '/') paths->emplace_back(named);
}

// "/etc/fonts/fonts.conf" gives "/etc/fonts", "/fonts.conf" gives "/" and a bare "fonts.conf"
// gives ".".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// This configuration is the session's own, so the destructor must release it; config_ is null when
// loading fails.
FontconfigSession::FontconfigSession() : config_(FcInitLoadConfigAndFonts()) {}

FontconfigSession::~FontconfigSession() {
  if (config_) FcConfigDestroy(config_);
}

std::optional<FontFile> FontconfigSession::Answer(const FontLookupKey& key) const {
  if (!config_) return std::nullopt;
  switch (key.kind) {
    case FontLookupKind::kFamily:
      return FindFamily(config_, key.name);
    case FontLookupKind::kFixedPitchSubstitute:
      return FindFixedPitchSubstitute(config_, key.characters);
    case FontLookupKind::kAnyFace:
      return FindAnyFace(config_, key.name);
  }
  return std::nullopt;
}

std::vector<std::string> FontconfigSession::WatchedPaths() const {
  std::vector<std::string> paths;
  if (!config_) return paths;
  AddAll(FcConfigGetConfigFiles(config_), &paths);
  AddMainConfiguration(config_, &paths);
  // A rule file added to an included folder shows in the folder's stamp.
  const std::size_t configFiles = paths.size();
  // The count was taken before the loop grows the vector, so folders are derived from the files
  // alone. Repeats stay in; StampsNow removes them.
  for (std::size_t i = 0; i < configFiles; ++i) paths.push_back(FolderOf(paths[i]));
  AddAll(FcConfigGetFontDirs(config_), &paths);
  return paths;
}

std::string FontconfigProgramName() {
  const Pattern pattern(FcPatternCreate());
  // The defaults add the running program's name to the empty pattern, from which it is read back.
  FcDefaultSubstitute(pattern.get());
  FcChar8* name = nullptr;
  if (FcPatternGetString(pattern.get(), FC_PRGNAME, 0, &name) != FcResultMatch || !name) return {};
  return reinterpret_cast<const char*>(name);
}

}  // namespace glyph::linux_host
