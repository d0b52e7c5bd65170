#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace glyph {

// File attribute values as the catalogue compares them.
enum FileAttribute : std::uint32_t {
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrSystem = 4,
  kAttrDirectory = 16,
  kAttrArchive = 32,
};

// One directory listing in progress: names (without their folder) matching
// a wildcard pattern under an attribute mask. Mask 0, 1 or 32 yields
// ordinary files, read-only and archive ones included; 16 adds folders and
// the dot entries; hidden and system entries are never yielded.
// Whether a listing under mask yields an entry of these attributes, by the
// rule above: hidden and system entries never, folders only with the
// directory bit.
inline bool ListingYields(std::uint32_t attributes, std::uint32_t mask) {
  if (attributes & (kAttrHidden | kAttrSystem)) return false;
  if (attributes & kAttrDirectory) return (mask & kAttrDirectory) != 0;
  return true;
}

class FileListing {
 public:
  virtual ~FileListing() = default;
  // The next name, or the empty text at the end. Sets *failed on an error
  // of the listing itself.
  virtual std::u16string Next(bool* failed) = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Starts a listing. Returns null when the pattern cannot be listed at all
  // (a missing drive or folder, a malformed path); a pattern that matches
  // nothing gives a listing whose first Next() is empty.
  virtual std::unique_ptr<FileListing> List(const std::u16string& pattern,
                                            std::uint32_t mask) = 0;
  // The attribute value of a path; nothing when the file is missing.
  virtual std::optional<std::uint32_t> Attributes(const std::u16string& path) = 0;
  // The system's message text for the last failure, for a message box.
  virtual std::u16string LastErrorText() = 0;
};

}  // namespace glyph
