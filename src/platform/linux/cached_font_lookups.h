#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/linux/font_file.h"
#include "platform/linux/font_lookup_record.h"
#include "platform/linux/fontconfig_session.h"

namespace glyph::linux_host {

// The cache file is refused beyond this; a full one holds a few answers
// and a few hundred stamps, some tens of kilobytes.
inline constexpr std::size_t kMaxFontLookupCacheBytes = 256 * 1024;

// The font lookups of one run, answered from the cache file at
// `cachePath` while it still holds, so that such a run never loads
// fontconfig.
//
// The file is read at the first lookup and trusted for the rest of the
// run only when the environment that steers fontconfig is as it recorded
// and every path it stamped (fontconfig's configuration files and their
// folders, its font folders, the user's fontconfig places, each answer's
// font file) stamps the same now. Otherwise, and for a lookup the file
// does not hold, fontconfig is loaded (once per run) and answers, and the
// file is rewritten with the answer: beside the ones it held while they
// still hold, else alone. A missing, unreadable, malformed or unwritable
// file, or no `cachePath`, costs the cache and nothing else.
//
// Not thread-safe: font_lookup.cpp serialises the process's lookups.
class CachedFontLookups {
 public:
  explicit CachedFontLookups(std::optional<std::string> cachePath);

  // The answer fontconfig gives (or gave, in an earlier run) for `key`.
  std::optional<FontFile> Find(const FontLookupKey& key);

  // How many times this run has loaded fontconfig: 0 while every lookup
  // was answered from the file, never more than 1.
  int ConfigurationsLoaded() const { return loads_; }

 private:
  FontconfigSession& Session();
  void Save() const;

  std::optional<std::string> cachePath_;
  bool read_ = false;
  std::optional<FontLookupRecord> record_;  // a record that holds now
  std::unique_ptr<FontconfigSession> session_;
  int loads_ = 0;
};

}  // namespace glyph::linux_host
