#pragma once
#include <cstdint>
#include <string>

#include "catalog/picture_kinds.h"

namespace glyph {

// The settings the saver and its catalogue work from, as a program reads
// them from its settings file. The values are kept exactly as stored (a
// kind value of 2 stays 2), so that writing them back changes nothing; the
// rules that read them say what each value means.
struct SaverSettings {
  std::int16_t changeMode = 0;  // showing order: 0 sequential, any other value random
  std::int16_t fadeCount = 0;   // fade cycles per picture; 1 or less gives one
  std::int16_t fadeSpeed = 0;   // interval of the fade steps in ms; 0 never steps
  KindSwitches kindEnabled{};   // by kind index; exactly 1 is on
  std::u16string imageFolder;   // empty means none
};

}  // namespace glyph
