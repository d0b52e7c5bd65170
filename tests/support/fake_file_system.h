#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files.h"

namespace glyph::testing {

// An in-memory folder tree with Windows-style paths. Runs of "\" count as
// one separator, as the system's listing treats them; wildcards support
// "*" and "?", ASCII letters in either case. Every folder but a drive root
// ("C:") holds "." and "..". Listings apply the mask rules of FileSystem,
// yield entries in the order they were added, and record every call, so
// tests can check the exact texts the code under test asks for.
class FakeFileSystem final : public FileSystem {
 public:
  struct Call {
    std::u16string text;
    std::uint32_t mask;
    bool operator==(const Call&) const = default;
  };

  // Adds an entry (file or folder) at a full path such as C:\Pics\a.bmp.
  void Add(const std::u16string& path, std::uint32_t attributes = 0);
  // Adds ordinary files (attribute 0) of these names to a folder.
  void AddFiles(const std::u16string& folder, const std::vector<std::u16string>& names);
  // Makes the folder exist without entries of its own (a drive root).
  void AddRoot(const std::u16string& folder);
  // Takes an entry away, as a file deleted behind the program's back.
  void Remove(const std::u16string& path);

  // Failure injection.
  std::set<std::u16string> unlistableFolders;  // List returns null
  std::set<std::u16string> vanishedNames;      // Attributes fails for them
  // wildcard -> the Next call (from 0) that reports a failure with no name;
  // the listing would go on afterwards, so a caller must stop by itself.
  std::map<std::u16string, int> failListingAfter;
  // wildcard -> the Next call that reports a failure along with a valid name,
  // as a host does whose step after that name failed.
  std::map<std::u16string, int> failWithNameAt;
  // folder -> the number of names after which every listing in that folder
  // fails, on that Next call and every later one (a folder on a network
  // drive that went away).
  std::map<std::u16string, int> failListingsIn;
  // What LastErrorText says.
  std::u16string errorText = u"fake failure";

  std::vector<Call> listCalls;
  std::vector<std::u16string> attributeCalls;
  // The patterns of listCalls, in order.
  std::vector<std::u16string> ListedPatterns() const;

  std::unique_ptr<FileListing> List(const std::u16string& pattern, std::uint32_t mask) override;
  std::optional<std::uint32_t> Attributes(const std::u16string& path) override;
  std::u16string LastErrorText() override { return errorText; }

 private:
  struct Folder {
    std::vector<std::pair<std::u16string, std::uint32_t>> entries;  // name, attributes
  };
  std::unordered_map<std::u16string, Folder> folders_;
  std::unordered_map<std::u16string, std::uint32_t> attributes_;
};

}  // namespace glyph::testing
