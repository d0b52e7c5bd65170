#pragma once
#include <filesystem>
#include <string_view>

namespace glyph {

// The file-system path of a program path text. Program paths use "\" as the
// separator, as Windows does. Where the system's separator is "/", every
// "\" becomes "/" and the text is stored as UTF-8, but for the escaped
// bytes of FileNameToUtf16, which become the bytes they stand for; where
// paths are UTF-16, the code units pass unchanged.
std::filesystem::path NativePath(std::u16string_view path);

}  // namespace glyph
