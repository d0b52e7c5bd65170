/*
 * Requests a crisp fixed-pitch font and stores it as the target's font.
 */
#include "art/text_target.h"

namespace glyph {

void SetArtFont(TextTarget& target, TextService& text, std::u16string_view name, int points) {
  target.font = text.CreateFont(name, points, /*fixedPitch=*/true, TextQuality::Crisp);
}

}  // namespace glyph
