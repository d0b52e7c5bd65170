/*
 * Keeps folders in memory and answers listing and attribute requests from them, with failures a
 * test can plan. folders_ holds the entries a listing walks and attributes_ the value stored for a
 * full path, so Add and Remove change both. Paths are made canonical before they serve as keys,
 * while listCalls and attributeCalls keep them as the caller spelt them. List filters a folder's
 * entries into a FakeListing, which stages the planned failures by counting calls to Next.
 */
#include "support/fake_file_system.h"

#include <algorithm>

#include <string_view>

namespace glyph::testing {
namespace {

// Collapses runs of backslashes, so paths joined with a doubled separator find the same key.
// Letter case and a trailing backslash are kept.
std::u16string Canonical(std::u16string_view path) {
  std::u16string result;
  for (char16_t c : path) {
    if (c == u'\\' && !result.empty() && result.back() == u'\\') continue;
    result.push_back(c);
  }
  return result;
}

// The folder and the name of a canonical path.
std::pair<std::u16string, std::u16string> Split(const std::u16string& path) {
  // A file in a drive root, such as C:\a.bmp, splits into "C:" and "a.bmp", so a root is keyed
  // without its backslash.
  const std::size_t slash = path.rfind(u'\\');
  if (slash == std::u16string::npos) return {u"", path};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? c - 32 : c; }

bool Matches(std::u16string_view wild, std::u16string_view name) {
  // Also applies to the tail of a longer pattern through the recursion, so "a*.*" matches "ab",
  // which has no dot.
  if (wild == u"*.*") wild = u"*";
  if (wild.empty()) return name.empty();
  if (wild.front() == u'*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (Matches(wild.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (wild.front() != u'?' && Upper(wild.front()) != Upper(name.front())) return false;
  return Matches(wild.substr(1), name.substr(1));
}

class FakeListing final : public FileListing {
 public:
  FakeListing(std::vector<std::u16string> names, int failAfter, int failWithName, int failFrom)
      : names_(std::move(names)),
        failAfter_(failAfter),
        failWithName_(failWithName),
        failFrom_(failFrom) {}
  // Calls count from 0, so a planned -1 never matches. A failure at failAfter_ uses up no name:
  // with names a, b and failAfter_ 1, the calls give "a", a failure with an empty name, then "b".
  // At failWithName_ the name is still handed out; from failFrom_ on, none is.
  std::u16string Next(bool* failed) override {
    const int call = calls_++;
    const bool failing = failFrom_ >= 0 && call >= failFrom_;
    if (failed) *failed = failing || call == failAfter_ || call == failWithName_;
    if (failing || call == failAfter_ || handedOut_ >= names_.size()) return {};
    return names_[handedOut_++];
  }

 private:
  std::vector<std::u16string> names_;
  int failAfter_;
  int failWithName_;
  int failFrom_;
  int calls_ = 0;
  std::size_t handedOut_ = 0;
};

int CallFor(const std::map<std::u16string, int>& table, const std::u16string& wildcard) {
  const auto found = table.find(wildcard);
  return found == table.end() ? -1 : found->second;
}

}  // namespace

// A folder is recorded both as an entry of its parent and as a place that can itself be listed.
void FakeFileSystem::Add(const std::u16string& path, std::uint32_t attributes) {
  const std::u16string canonical = Canonical(path);
  auto [folder, name] = Split(canonical);
  AddRoot(folder);
  folders_[folder].entries.emplace_back(name, attributes);
  attributes_[canonical] = attributes;
  if (attributes & kAttrDirectory) AddRoot(canonical);
}

void FakeFileSystem::AddFiles(const std::u16string& folder,
                              const std::vector<std::u16string>& names) {
  AddRoot(folder);
  for (const std::u16string& name : names) Add(folder + u"\\" + name, 0);
}

void FakeFileSystem::Remove(const std::u16string& path) {
  const std::u16string canonical = Canonical(path);
  const std::pair<std::u16string, std::u16string> split = Split(canonical);
  if (const auto found = folders_.find(split.first); found != folders_.end()) {
    std::erase_if(found->second.entries,
                  [&](const auto& entry) { return entry.first == split.second; });
  }
  attributes_.erase(canonical);
}

void FakeFileSystem::AddRoot(const std::u16string& folder) {
  const std::u16string canonical = Canonical(folder);
  // Going on for a known folder would replace its entries with the dot entries alone.
  if (folders_.count(canonical)) return;
  folders_[canonical];
  // Every folder but a drive root holds its dot entries, as on Windows.
  if (!canonical.empty() && canonical.back() != u':') {
    folders_[canonical].entries = {{u".", kAttrDirectory}, {u"..", kAttrDirectory}};
  }
}

std::unique_ptr<FileListing> FakeFileSystem::List(const std::u16string& pattern,
                                                  std::uint32_t mask) {
  listCalls.push_back({pattern, mask});
  auto [folder, wildcard] = Split(Canonical(pattern));
  const auto found = folders_.find(folder);
  // Null means the folder cannot be listed; a pattern that matches nothing gives an empty listing
  // instead.
  if (found == folders_.end() || unlistableFolders.count(folder)) return nullptr;
  std::vector<std::u16string> names;
  for (const auto& [name, attributes] : found->second.entries) {
    // Names are copied now, so a later Add or Remove does not reach an open listing.
    if (Matches(wildcard, name) && ListingYields(attributes, mask)) names.push_back(name);
  }
  return std::make_unique<FakeListing>(std::move(names), CallFor(failListingAfter, wildcard),
                                       CallFor(failWithNameAt, wildcard),
                                       CallFor(failListingsIn, folder));
}

std::optional<std::uint32_t> FakeFileSystem::Attributes(const std::u16string& path) {
  attributeCalls.push_back(path);
  const std::u16string canonical = Canonical(path);
  // Goes by bare name in any folder, before the stored values, so a name can still be listed and
  // yet have no attributes.
  if (vanishedNames.count(Split(canonical).second)) return std::nullopt;
  const auto found = attributes_.find(canonical);
  if (found != attributes_.end()) return found->second;
  // A folder made as the parent of its entries, and the dot entries of a
  // folder, are folders too.
  const auto [folder, name] = Split(canonical);
  if (folders_.count(canonical) || ((name == u"." || name == u"..") && folders_.count(folder))) {
    return kAttrDirectory;
  }
  return std::nullopt;
}

std::vector<std::u16string> FakeFileSystem::ListedPatterns() const {
  std::vector<std::u16string> patterns;
  for (const Call& call : listCalls) patterns.push_back(call.text);
  return patterns;
}

}  // namespace glyph::testing
