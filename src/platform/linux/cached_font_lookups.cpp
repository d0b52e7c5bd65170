#include "platform/linux/cached_font_lookups.h"

#include <algorithm>
#include <vector>

#include "platform/linux/cache_file.h"
#include "platform/linux/file_stamp.h"
#include "platform/linux/font_lookup_places.h"
#include "platform/linux/small_file.h"

namespace glyph::linux_host {
namespace {

std::vector<StampedPath> StampsNow(const FontconfigSession& session) {
  std::vector<std::string> paths = session.WatchedPaths();
  const std::vector<std::string> user = UserFontconfigPaths();
  paths.insert(paths.end(), user.begin(), user.end());
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  std::vector<StampedPath> stamps;
  stamps.reserve(paths.size());
  for (std::string& path : paths) {
    FileStamp stamp = StampOf(path);
    stamps.push_back({std::move(path), stamp});
  }
  return stamps;
}

bool Stamps(const std::vector<StampedPath>& stamps, const std::string& path) {
  return std::any_of(stamps.begin(), stamps.end(),
                     [&](const StampedPath& s) { return s.path == path; });
}

// Whether a record read from the file still holds. A record this code
// wrote stamps the user's fontconfig places and only absolute font files;
// one that does not was written by something else and is not trusted.
bool HoldsNow(const FontLookupRecord& record) {
  if (record.environment != FontconfigEnvironment()) return false;
  for (const std::string& path : UserFontconfigPaths()) {
    if (!Stamps(record.stamps, path)) return false;
  }
  for (const StampedPath& stamped : record.stamps) {
    if (StampOf(stamped.path) != stamped.stamp) return false;
  }
  for (const auto& [key, answer] : record.answers) {
    if (!answer.font) continue;
    if (!answer.font->path.starts_with('/')) return false;
    if (StampOf(answer.font->path) != answer.fontStamp) return false;
  }
  return true;
}

std::optional<FontLookupRecord> ReadRecord(const std::optional<std::string>& cachePath) {
  if (!cachePath) return std::nullopt;
  const std::optional<std::string> bytes = ReadSmallFile(*cachePath, kMaxFontLookupCacheBytes);
  if (!bytes) return std::nullopt;
  std::optional<FontLookupRecord> record = ParseFontLookupRecord(*bytes);
  if (!record || !HoldsNow(*record)) return std::nullopt;
  return record;
}

}  // namespace

CachedFontLookups::CachedFontLookups(std::optional<std::string> cachePath)
    : cachePath_(std::move(cachePath)) {}

std::optional<FontFile> CachedFontLookups::Find(const FontLookupKey& key) {
  if (!read_) {
    read_ = true;
    record_ = ReadRecord(cachePath_);
  }
  if (record_) {
    const auto known = record_->answers.find(key);
    if (known != record_->answers.end()) return known->second.font;
  }
  const FontconfigSession& session = Session();
  std::optional<FontFile> font = session.Answer(key);
  // Without a configuration there is nothing whose change would say when
  // to look again, so such an answer is not kept.
  if (!session.Loaded()) return font;
  const FileStamp fontStamp = font ? StampOf(font->path) : FileStamp{};
  record_->answers[key] = {font, fontStamp};
  Save();
  return font;
}

FontconfigSession& CachedFontLookups::Session() {
  if (session_) return *session_;
  session_ = std::make_unique<FontconfigSession>();
  ++loads_;
  // Stamped right after loading: a change made in the moment between the
  // two is the one thing this can miss, as fontconfig's own cache can. The
  // answers read from the file stay only if made under the same stamps.
  FontLookupRecord now{FontconfigEnvironment(), StampsNow(*session_), {}};
  if (record_ && record_->environment == now.environment && record_->stamps == now.stamps) {
    now.answers = std::move(record_->answers);
  }
  record_ = std::move(now);
  return *session_;
}

void CachedFontLookups::Save() const {
  if (cachePath_ && record_) ReplaceCacheFile(*cachePath_, FormatFontLookupRecord(*record_));
}

}  // namespace glyph::linux_host
