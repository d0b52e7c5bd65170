#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "base/colour.h"
#include "base/surface.h"

namespace glyph {

struct TextSize {
  int width = 0;
  int height = 0;  // the line pitch
};

// A font made by a TextService. Text is UTF-16; CR LF starts a new line one
// line height lower, at the x where printing began.
class Font {
 public:
  virtual ~Font() = default;
  // The face actually used (a substitute when the asked-for one is missing).
  virtual std::u16string FaceName() const = 0;
  virtual int Points() const = 0;
  virtual TextSize Measure(std::u16string_view text) const = 0;
  // Whether the face itself has a glyph for the character (rather than
  // printing a missing-glyph box); a font that cannot tell says true.
  virtual bool HasGlyph(char16_t) const { return true; }
  // Prints onto the surface's memory with an opaque background.
  virtual void Print(Surface& target, int x, int y, std::u16string_view text, Colour ink,
                     Colour background) const = 0;
};

// How glyph edges are drawn. Crisp prints pure ink on pure background (no
// anti-aliasing), which the character-art measurement relies on: the same
// font must print exactly what was measured.
enum class TextQuality { Smooth, Crisp };

class TextService {
 public:
  virtual ~TextService() = default;
  // A font by face name and size in points. When the face is missing and
  // fixedPitch is set, a fixed-pitch substitute is chosen; measuring and
  // printing with the returned font always agree. Never null.
  virtual std::unique_ptr<Font> CreateFont(std::u16string_view face, double points,
                                           bool fixedPitch, TextQuality quality) = 0;
};

}  // namespace glyph
