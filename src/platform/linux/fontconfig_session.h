#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/font_file.h"
#include "platform/linux/font_lookup_record.h"

struct _FcConfig;

namespace glyph::linux_host {

// One loading of fontconfig's configuration and font list (what FcInit
// does, about 6 ms on a desktop system) and the lookups made with it. The
// configuration is this object's own, not fontconfig's current one, so a
// later session reads the files afresh. Not thread-safe.
class FontconfigSession {
 public:
  // Reads the configuration the environment names now.
  FontconfigSession();
  ~FontconfigSession();
  FontconfigSession(const FontconfigSession&) = delete;
  FontconfigSession& operator=(const FontconfigSession&) = delete;

  // font_lookup.h's lookup that `key` names, by its rules; nothing when
  // it finds nothing (or fontconfig could not load at all).
  std::optional<FontFile> Answer(const FontLookupKey& key) const;

  // Whether fontconfig gave a configuration at all; without one every
  // answer is nothing and there is nothing to watch.
  bool Loaded() const { return config_ != nullptr; }

  // Every configuration file the session loaded or looked for as its main
  // one, the folders holding them and every font folder it scanned
  // (subfolders included): what changes when fonts or rules are added or
  // removed.
  std::vector<std::string> WatchedPaths() const;

 private:
  _FcConfig* config_;
};

// The program name fontconfig matches rules against (its FC_PRGNAME),
// found without loading any configuration.
std::string FontconfigProgramName();

}  // namespace glyph::linux_host
