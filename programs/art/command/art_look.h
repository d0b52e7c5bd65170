#pragma once
#include <string>

#include "art/command/art_command.h"
#include "art/command/options.h"
#include "art/reading_art.h"

namespace glyph::art {

// What the art looks like, every "auto" of the command line settled.
struct ArtLook {
  bool saver = false;   // the saver's art: its font, tones only, absolute greys
  std::u16string face;  // the font the glyphs are measured and printed in
  int points = 0;
  bool dark = false;                      // light ink on a dark background
  ColourMode colour = ColourMode::kNone;  // none, 256 or truecolor
  ReadingArtStyle style;                  // for reading art
};

// The face and size reading art is measured in by default: fontconfig's
// "monospace", the face terminals print in unless told otherwise, at 11
// points (at 96 dots per inch, 14.7 pixels), the size GNOME's and most
// VTE terminals start with.
inline constexpr std::u16string_view kReadingFace = u"monospace";
inline constexpr int kReadingPoints = 11;

// Settles the look: the saver's font for --saver, the reading font
// otherwise (--font and --points override either); the background from
// --background, asking the terminal for auto only when the text goes to
// one (light when it does not answer, and for the saver, whose art is
// black on white); colour from --colour, auto meaning truecolor when
// COLORTERM is truecolor or 24bit, 256 colours on another terminal, and
// none off a terminal or for the saver.
ArtLook SettleLook(const Options& options, CommandIo& io);

}  // namespace glyph::art
