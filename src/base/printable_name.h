#pragma once
#include <string>
#include <string_view>

namespace glyph {

// A file name as a program prints it in a message: one line, and nothing
// a terminal would act on. Control characters (C0, DEL and C1, so ESC and
// with it every escape sequence), the line and paragraph separators and the
// marks that reorder text become \xNN (\uNNNN above U+00FF); bytes that are
// not UTF-8 become \xNN too, and a backslash becomes \\, so that what is
// printed tells every name apart. All else is printed as it is.
std::string PrintableName(std::string_view name);

}  // namespace glyph
