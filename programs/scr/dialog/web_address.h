#pragma once
#include <string_view>

namespace glyph::dialog {

// Whether the text is a web address the dialog may hand to the shell: it
// starts with "http://" or "https://" (letters in either case), names a host
// after it, and holds no blank or control character. Anything else (a file,
// a program, another scheme) is never opened.
bool IsWebAddress(std::u16string_view address);

}  // namespace glyph::dialog
