#pragma once
#include <memory>
#include <string>

#include "art/command/art_look.h"
#include "art/command/art_services.h"
#include "art/command/art_tones.h"
#include "art/command/memory_budget.h"
#include "art/command/options.h"
#include "art/command/picture_check.h"
#include "art/picture_art.h"
#include "base/memory_surface.h"
#include "platform/pictures.h"
#include "platform/text.h"

namespace glyph::art {

// What one picture came to.
struct Converted {
  std::string text;  // its art as UTF-8, rows ended; the PNG itself when it goes to standard output
  std::string error;  // not empty: it failed, for this reason
  std::string pngError;
  bool cutShort = false;  // the file ends early: the art shows what it holds
};

// What one converting thread keeps to itself.
struct Worker {
  std::unique_ptr<PictureLoader> loader;
  MemorySurface original, resized;
  std::unique_ptr<TextService> text;
  std::shared_ptr<const Font> font;  // for printing PNGs
  MemoryBudget* budget = nullptr;    // shared by the workers; none: no bound
};

// Everything a conversion reads, the same for every picture.
struct Job {
  const Options& options;
  const ArtTones& tones;
  int columns = 0;  // the saver's art: its columns; reading art: the default across
  ArtServices& services;
  const ArtLook& look;
  int fitRows = 0;  // reading art: the terminal's rows to keep a tall picture within, 0: none
};

// A picture decoded for its art.
struct Loaded {
  std::string error;  // not empty: it failed, for this reason
  PictureSize natural;
  bool cutShort = false;  // the rows the file does not reach are paper
  MemoryBudget::Share memory;  // the picture's share of the workers' budget, until it is let go
};

// The most rows a picture's art may have, the most the art engine draws
// (kMaxArtRows): more would cost memory without bound (a picture 2 pixels
// wide and 300 high gives 41143 rows at 640 columns), and the command
// refuses such art rather than print its top part alone.
constexpr int kMostArtRows = kMaxArtRows;

// Where a picture's PNG goes: nowhere (""), a file, or standard output
// ("-": the PNG's bytes come back in Converted::text instead of the art).
using PngPath = std::string;

// What the art's transparent and undrawn parts are loaded as: its
// background, white paper, or the dark ground of light ink on a dark
// background, so that they print as blanks.
Pixel PaperOf(bool dark);

// The first half of a conversion, which needs no font: the file at
// loadPath checked and decoded into worker.original over paper, at least
// `columns` pixels across (and `rows` down) when it is larger. A file cut
// short is decoded as far as its data reaches, the rest paper too, and
// loads with cutShort set. With a budget, the worker's picture takes its
// share of it first, waiting for it when needed, and holds it in the
// result. Errors come back as text, never thrown.
// With the job given, a picture whose header's size would give more art
// rows than kMostArtRows is refused before it is decoded, as MakeArt
// refuses it. With `checked` given, the facts CheckBeforeLoading found of
// loadPath, the file passed that check already and is not read for it
// again.
Loaded LoadPicture(const std::string& loadPath, Worker& worker, ArtServices& services, int columns,
                   int rows, Pixel paper, const Job* job = nullptr,
                   const PictureFacts* checked = nullptr);

// The second half: the picture in worker.original to art, and printed into
// a PNG when pngPath is not empty. Worker `index` 0 prints with the
// calibrated font, every other with a font of its own, so that no font is
// used by two threads. A failed load passes its error on. The art has the
// rows the natural size gives at the font's cell, at least one (a picture
// too wide and low for one still gives one); one of more than kMostArtRows
// fails, saying so.
Converted MakeArt(const Loaded& loaded, const PngPath& pngPath, Worker& worker, unsigned index,
                  const Job& job);

}  // namespace glyph::art
