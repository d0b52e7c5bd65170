/*
 * Settles the automatic choices of the command line into one ArtLook. SettleLook picks face and
 * size first, then the background, then the colour mode. The last two share one test of whether
 * the text reaches a terminal, and an explicit option goes before either test.
 */
#include "art/command/art_look.h"

#include "base/utf.h"
#include "saver/saver_art_font.h"

namespace glyph::art {
namespace {

// Whether the text is read on the terminal standard output is: not when it
// goes to files or the PNG goes to standard output.
bool TextGoesToTerminal(const Options& options, const CommandIo& io) {
  return io.outIsTerminal && options.outputDir.empty() && options.pngFile != "-";
}

bool SettleDark(const Options& options, CommandIo& io) {
  if (options.background != Background::kAuto) return options.background == Background::kDark;
  // The tests come before the call, so the terminal is asked only when its answer counts; calling
  // an empty std::function would throw.
  if (options.saver || !TextGoesToTerminal(options, io) || !io.askTerminalIsDark) return false;
  return io.askTerminalIsDark().value_or(false);
}

ColourMode SettleColour(const Options& options, const CommandIo& io) {
  if (options.colour != ColourMode::kAuto) return options.colour;
  if (options.saver || !TextGoesToTerminal(options, io)) return ColourMode::kNone;
  // The match is exact, so "TrueColor" would get 256 colours.
  if (io.colorTerm == "truecolor" || io.colorTerm == "24bit") return ColourMode::kTruecolor;
  return ColourMode::k256;
}

}  // namespace

ArtLook SettleLook(const Options& options, CommandIo& io) {
  ArtLook look;
  look.saver = options.saver;
  look.face = !options.font.empty() ? Utf8ToUtf16(options.font)
              : options.saver       ? std::u16string(kSaverArtFont.face)
                                    : std::u16string(kReadingFace);
  look.points = options.points > 0 ? options.points
                : options.saver    ? kSaverArtFont.points
                                   : kReadingPoints;
  look.dark = SettleDark(options, io);
  look.colour = SettleColour(options, io);
  look.style.stretchGreys = !options.absoluteGreys;
  look.style.followEdges = options.match == GlyphMatch::kShape;
  // Copies the settled background, so look.dark has to be set first.
  look.style.lightInk = look.dark;
  return look;
}

}  // namespace glyph::art
