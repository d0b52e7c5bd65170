#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "scr/startup/saver_state.h"
#include "platform/files.h"
#include "base/random.h"

namespace glyph {

// The catalogue's upper bound: PictureCount is a signed 16-bit count.
constexpr int kMaxPictures = 32767;

// The picture kinds in scan order (their wildcards, also the captions of the
// dialog's kind switches), and the attribute values of the passes.
inline constexpr std::u16string_view kKindPatterns[4] = {u"*.bmp", u"*.gif", u"*.jpg", u"*.wmf"};
inline constexpr std::int16_t kPassAttributes[3] = {0, 32, 1};

// The listing pattern of one kind: the folder text unchanged, "\" and the
// kind's wildcard. A folder that already ends in "\" (a drive root such as
// C:\) thus gives a doubled separator, which the host's listing accepts.
std::u16string KindPattern(std::u16string_view folder, int kind);

// True when the folder can be listed (pattern WithTrailingBackslash + "*.*",
// mask 16, at least one name). Never reports an error.
bool FolderExists(FileSystem& files, std::u16string_view path);

// The path without trailing blanks, ending in exactly one added or kept "\".
std::u16string WithTrailingBackslash(std::u16string_view path);

// Rebuilds state.picturePaths/pictureCount from the folder, three passes
// over the enabled kinds, then sorts.
void ScanFolder(SaverState& state, FileSystem& files, std::u16string_view folder);

// Appends the pictures of one pattern whose whole attribute value equals
// attribute; stops silently at the first failure or at kMaxPictures.
void CollectFiles(SaverState& state, FileSystem& files, std::u16string_view pattern,
                  std::int16_t attribute);

// The path up to its last ":" or "\", without one trailing "\".
std::u16string ParentPath(std::u16string_view path);

// Ascending order of 16-bit code units, no locale.
void SortPicturePaths(SaverState& state);

// Fills state.showOrder[0..pictureCount-1]: 1..n, or (changeMode != 0) a
// uniform random permutation with the clock mixed in before every draw.
void BuildShowOrder(SaverState& state, RandomSource& random);

}  // namespace glyph
