#pragma once
// The shared fake text service under the name that the Linux services' and
// the art program's tests include; new tests include "support/fake_text.h".
#include "support/fake_text.h"

namespace glyph::fakes {
using testing::FakeFont;
using testing::FakeTextService;
}  // namespace glyph::fakes
