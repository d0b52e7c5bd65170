#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace glyph::dialog {

// The name the file listing gives for a full path taken as a pattern with
// attribute mask 0: the file name without its folder, as the file system
// spells it, or the empty text when the file no longer exists.
std::u16string ListedName(FileSystem& files, const std::u16string& path);

// The listed names of many paths, the same as ListedName of each, found by
// one listing per folder. Every `every` names it asks `keepGoing` whether to
// go on (the dialog yields to its event loop there); when that says no, the
// names found so far are returned and *finished is false.
std::vector<std::u16string> ListedNames(FileSystem& files,
                                        const std::vector<std::u16string>& paths,
                                        const std::function<bool()>& keepGoing, int every,
                                        bool* finished);

}  // namespace glyph::dialog
