#include "platform/linux/font_lookup.h"

#include <mutex>

#include "platform/linux/fontconfig_session.h"

namespace glyph::linux_host {
namespace {

// Fontconfig's configuration costs milliseconds to load and is not safe to
// share between threads, so the process loads it once, at the first
// lookup, and makes its lookups one at a time. It is never destroyed: a
// thread may still look a font up while the process ends.
std::mutex& LookupMutex() {
  static std::mutex mutex;
  return mutex;
}

const FontconfigSession& Session() {
  static const FontconfigSession* const session = new FontconfigSession();
  return *session;
}

bool Answer(const std::optional<FontFile>& answer, FontFile* found) {
  if (!answer) return false;
  *found = *answer;
  return true;
}

FontLookupKey Key(FontLookupKind kind, std::string_view family) {
  return {kind, {}, std::string(family), {}};
}

}  // namespace

bool FindFamily(std::string_view family, FontFile* found) {
  if (family.empty()) return false;
  std::lock_guard lock(LookupMutex());
  return Answer(Session().Answer(Key(FontLookupKind::kFamily, family)), found);
}

bool FindAnyFace(std::string_view family, FontFile* found) {
  std::lock_guard lock(LookupMutex());
  return Answer(Session().Answer(Key(FontLookupKind::kAnyFace, family)), found);
}

bool FindFixedPitchSubstitute(const std::u32string& needed, FontFile* found) {
  std::lock_guard lock(LookupMutex());
  return Answer(Session().Answer(FixedPitchKey({}, needed)), found);
}

}  // namespace glyph::linux_host
