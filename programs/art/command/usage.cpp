/*
 * Defines the one block of help text as a constant, with no code that formats or fills it in. The
 * view points at a string literal, which lives as long as the program, so it can be kept or passed
 * on without a copy. Its initializer is a constant expression, so the text is ready before any
 * dynamic initialization runs. Including the header matters here: a const at namespace scope is
 * otherwise private to its own source file, and the extern declaration seen first is what lets
 * other files link to it.
 */
#include "art/command/usage.h"

namespace glyph::art {

// A raw literal: quotes, backslashes and line breaks are printed as they stand, and a closing
// parenthesis directly followed by a double quote would end it early. The text starts right after
// the opening parenthesis, so there is no blank first line, and it ends with a line break of its
// own. Descriptions begin after 24 characters and lines stay under 80. The numbers are typed by
// hand, so a changed limit or default must be changed here too: "96 dots per inch", for one,
// repeats kArtDotsPerInch of the Linux services, and 640 columns is 1920 / 3.
const std::string_view kUsage =
    R"(Usage: glyphorama-art [OPTION]... PICTURE...
Turns pictures (BMP, GIF, JPEG, PNG, WebP, HEIC, AVIF, WMF) into character
art for reading in a terminal, or (--saver) as the Glyphorama screen saver
shows them; transparent parts are paper. PICTURE "-" reads standard input;
a pipe named (/dev/stdin, <(...)) is read the same way. The art goes to
standard output in UTF-8, one line per row.

  -c, --columns N       characters per row, 1 to 10000 (default: the
                        terminal's width when the art goes to one, else the
                        saver's count on a 1920-pixel screen: 1920 divided
                        by the cell width of its art font, 640 for 3 pixels)
      --rows N          rows, 1 to 8192; the columns follow the picture's
                        shape unless given too
  -s, --size COLSxROWS  both (the picture is stretched to them)
      --no-fit          a picture taller than wide fills the terminal's
                        width even when that makes it taller than the
                        terminal (by default it keeps within its height)
  -f, --font NAME|FILE  the font the glyphs are measured in (default: the
                        face fontconfig gives for "monospace", as terminals
                        print; with --saver "Lucida Console", or the
                        fixed-pitch face that stands in for it, with a
                        warning for a NAME given); a FILE must be a font
  -p, --points P        its size in points at 96 dots per inch, 1 to 200
                        (default 11, a usual terminal size; with --saver 4)
      --charset SET     cp437 (default: code page 437 with its shades and
                        blocks) or ascii (codes 32 to 126 only)
  -b, --background BG   light (dark ink on a light terminal), dark or auto
                        (default: ask the terminal, light when it does not
                        answer or the art goes to no terminal)
  -i, --invert          the same as --background dark
      --colour MODE     none, 256, truecolor or auto (default: truecolor
                        when COLORTERM says so, 256 on other terminals,
                        none off a terminal); each glyph in its cell's
                        colour. Also --color
      --match HOW       shape (default: each cell's glyph is the one whose
                        shape is nearest the picture under it, so edges and
                        lines keep their direction) or tone (its ink alone)
      --absolute-greys  take greys as they are, as the saver does, instead
                        of spreading the picture's own grey range over the
                        glyphs' whole range
      --saver           the saver's own art: its font at 4 points, tones
                        alone, absolute greys, black on white
      --crlf            end rows with CR LF instead of LF
      --png FILE        also print the art with its font into a PNG, black
                        on white (white on black with a dark background);
                        one picture only. FILE is
                        the next word (or --png=FILE); it is never one of
                        the pictures, nor a file that is not a PNG. FILE
                        "-" writes the PNG to standard output instead of
                        the text
  -o, --output DIR      write each picture's art into DIR, named after the
                        picture: sunset.bmp gives sunset.bmp.txt (a name
                        taken earlier in the run gets ~2, ~3...); with --png
                        (no FILE there) also sunset.bmp.png
  -r, --recursive       convert the pictures (.bmp .dib .gif .jpg .jpeg .jpe
                        .jfif .png .webp .heic .heif .avif .wmf, in any
                        case) of folders and their subfolders
      --names           before each picture's art on standard output, a
                        line "==> PICTURE <==" naming it
  -q, --quiet           no progress line and no warnings (errors are
                        still told)
  -h, --help            show this text
  -V, --version         show the version

Short options may be bundled (-ic40) and take their value attached (-c40)
or as the next word; long ones take it after "=" or as the next word, and
may be shortened to any unambiguous beginning (--colu 40). An option given
twice takes its last value. "--" ends the options.

Exit status: 0 when every picture was converted, 1 when any failed (each
failure is one line on standard error), 2 for a wrong command line, a
--font FILE that is no font, or an output that would replace a picture or a
file that is not a PNG (told before anything is converted), 3 when every
picture was converted but some file was cut short (its art shows what it
holds, the rest as paper; a warning names it).
)";

}  // namespace glyph::art
