#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/random.h"
#include "catalog/catalogue.h"
#include "catalog/picture_kinds.h"
#include "platform/files.h"

namespace glyph {

// The attribute values of the scan's passes, in order.
inline constexpr std::int16_t kPassAttributes[3] = {0, 32, 1};

// The listing pattern of one kind: the folder text unchanged, "\" and the
// kind's wildcard. A folder that already ends in "\" (a drive root such as
// C:\) thus gives a doubled separator, which the host's listing accepts.
std::u16string KindPattern(std::u16string_view folder, const PictureKindEntry& kind);

// True when the folder can be listed (pattern WithTrailingBackslash + "*.*",
// mask 16, at least one name). Never reports an error.
bool FolderExists(FileSystem& files, std::u16string_view path);

// The path without trailing blanks, ending in exactly one added or kept "\".
std::u16string WithTrailingBackslash(std::u16string_view path);

// Rebuilds the catalogue from the folder: three passes over the kinds
// switched on, then sorts.
void ScanFolder(Catalogue& catalogue, FileSystem& files, std::u16string_view folder,
                const KindSwitches& kinds);

// Appends the pictures of one pattern whose whole attribute value equals
// attribute; stops silently at the first failure or at kMaxPictures.
void CollectFiles(Catalogue& catalogue, FileSystem& files, std::u16string_view pattern,
                  std::int16_t attribute);

// The path up to its last ":" or "\", without one trailing "\".
std::u16string ParentPath(std::u16string_view path);

}  // namespace glyph
