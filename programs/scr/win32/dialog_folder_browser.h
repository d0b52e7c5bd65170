#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace glyph::win32 {

// The shell's folder browser, owned by `owner`, with the title given. It
// opens with `current` selected when that names a folder, so the user starts
// where the dialog stands. Returns the chosen folder's file-system path;
// nothing when the user cancels or picks something outside the file system.
std::optional<std::u16string> BrowseForFolder(HWND owner, std::u16string_view title,
                                              std::u16string_view current);

}  // namespace glyph::win32
