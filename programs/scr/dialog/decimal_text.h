#pragma once
#include <string>

namespace glyph::dialog {

// A number as the dialog's labels show it: plain decimal digits, a minus sign
// before a negative one, no blank.
std::u16string DecimalText(long value);

}  // namespace glyph::dialog
