#include "platform/linux/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <mutex>

namespace glyph::linux_host {
namespace {

// Fontconfig's configuration is shared by the process; its first use reads
// every configuration file, so it is loaded once and lookups are serialised.
std::mutex& LookupMutex() {
  static std::mutex mutex;
  return mutex;
}

struct PatternFree {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct CharSetFree {
  void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8* Text(std::string_view s, std::string* keep) {
  keep->assign(s);
  return reinterpret_cast<const FcChar8*>(keep->c_str());
}

bool SameName(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return i == a.size() && !b[i];
}

bool FileOf(FcPattern* font, FontFile* found) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  int index = 0;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  FcChar8* family = nullptr;
  FcPatternGetString(font, FC_FAMILY, 0, &family);
  found->path = reinterpret_cast<const char*>(file);
  found->index = index;
  found->family = family ? reinterpret_cast<const char*>(family) : "";
  return true;
}

bool HasFamily(FcPattern* font, std::string_view family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (SameName(family, reinterpret_cast<const char*>(name))) return true;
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
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch &&
         spacing >= FC_MONO;
}

Pattern Match(std::string_view family) {
  std::string keep;
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, Text(family, &keep));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(nullptr, pattern.get(), &result));
}

}  // namespace

bool FindFamily(std::string_view family, FontFile* found) {
  if (family.empty()) return false;
  std::lock_guard lock(LookupMutex());
  const Pattern match = Match(family);
  return match && HasFamily(match.get(), family) && FileOf(match.get(), found);
}

bool FindAnyFace(std::string_view family, FontFile* found) {
  std::lock_guard lock(LookupMutex());
  const Pattern match = Match(family);
  return match && FileOf(match.get(), found);
}

bool FindFixedPitchSubstitute(const std::u32string& needed, FontFile* found) {
  std::lock_guard lock(LookupMutex());
  const std::unique_ptr<FcCharSet, CharSetFree> wanted(FcCharSetCreate());
  for (char32_t c : needed) FcCharSetAddChar(wanted.get(), c);

  for (std::string_view preferred : kPreferredFixedPitch) {
    const Pattern match = Match(preferred);
    if (match && HasFamily(match.get(), preferred) && Covers(match.get(), wanted.get())) {
      return FileOf(match.get(), found);
    }
  }

  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("monospace"));
  FcPatternAddInteger(pattern.get(), FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  const std::unique_ptr<FcFontSet, FontSetFree> sorted(
      FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
  if (!sorted) return false;
  FcPattern* firstFixed = nullptr;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    if (!IsFixedPitch(font)) continue;
    if (!firstFixed) firstFixed = font;
    if (Covers(font, wanted.get())) return FileOf(font, found);
  }
  return firstFixed && FileOf(firstFixed, found);
}

}  // namespace glyph::linux_host
