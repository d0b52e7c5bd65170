#include "platform/linux/font_lookup.h"

#include <mutex>

#include "platform/linux/cached_font_lookups.h"
#include "platform/linux/font_lookup_places.h"
#include "platform/linux/fontconfig_session.h"

namespace glyph::linux_host {
namespace {

// Fontconfig's configuration costs milliseconds to load and is not safe to
// share between threads, so the process has one set of lookups, made one
// at a time. It is never destroyed: a thread may still look a font up
// while the process ends.
std::mutex& LookupMutex() {
  static std::mutex mutex;
  return mutex;
}

CachedFontLookups& Lookups() {
  static CachedFontLookups* const lookups = new CachedFontLookups(FontLookupCachePath());
  return *lookups;
}

const std::string& ProgramName() {
  static const std::string name = FontconfigProgramName();
  return name;
}

bool Answer(const std::optional<FontFile>& answer, FontFile* found) {
  if (!answer) return false;
  *found = *answer;
  return true;
}

FontLookupKey Key(FontLookupKind kind, std::string_view family) {
  return {kind, ProgramName(), std::string(family), {}};
}

}  // namespace

bool FindFamily(std::string_view family, FontFile* found) {
  if (family.empty()) return false;
  std::lock_guard lock(LookupMutex());
  return Answer(Lookups().Find(Key(FontLookupKind::kFamily, family)), found);
}

bool FindAnyFace(std::string_view family, FontFile* found) {
  std::lock_guard lock(LookupMutex());
  return Answer(Lookups().Find(Key(FontLookupKind::kAnyFace, family)), found);
}

bool FindFixedPitchSubstitute(const std::u32string& needed, FontFile* found) {
  std::lock_guard lock(LookupMutex());
  return Answer(Lookups().Find(FixedPitchKey(ProgramName(), needed)), found);
}

}  // namespace glyph::linux_host
