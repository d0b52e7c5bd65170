#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glyph {

// The process-wide state shared by the start-up code, the catalogue, the
// saver windows and the dialog. It is owned by the application object and
// passed by reference: there is no global instance. Every field starts at 0
// or empty.
struct SaverState {
  std::int16_t changeMode = 0;                   // 0 sequential, else random
  std::int16_t fadeCount = 0;                    // fade cycles per picture
  std::int16_t fadeSpeed = 0;                    // fade timer interval, ms
  std::array<std::int16_t, 4> kindEnabled{};     // bmp, gif, jpg, wmf; exactly 1 is on
  std::u16string imageFolder;                    // empty means none
  // Catalogue positions 1..pictureCount live at picturePaths[0..count-1].
  std::vector<std::u16string> picturePaths;
  std::int16_t pictureCount = 0;                 // at most 32767
  // Showing order: showOrder[p - 1] is the 1-based catalogue position of the
  // p-th picture to show.
  std::vector<std::int16_t> showOrder;
  std::int16_t scanAttribute = 0;                // pass under way: 0, 32 or 1
  std::int16_t screenPixelsX = 0;
  std::int16_t screenPixelsY = 0;
  bool nextPictureDue = false;
  std::int16_t cursorX = 0;
  std::int16_t cursorY = 0;
};

}  // namespace glyph
