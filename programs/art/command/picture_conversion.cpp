#include "art/command/picture_conversion.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <sstream>

#include "art/command/art_layout.h"
#include "art/command/art_png.h"
#include "art/command/art_utf8.h"
#include "art/command/picture_check.h"
#include "art/picture_art.h"
#include "art/picture_to_text.h"
#include "art/reading_art.h"
#include "art/text_target.h"
#include "base/utf.h"

namespace glyph::art {
namespace {

const Font* PrintingFont(Worker& worker, unsigned index, const Job& job) {
  if (index == 0) return job.tones.font.get();
  if (!worker.font) {
    worker.text = job.services.MakeText();
    if (job.look.saver) {
      MemorySurface unused;
      TextTarget target(unused);
      SetArtFont(target, *worker.text, job.look.face, job.look.points);
      worker.font = target.font;
    } else {
      worker.font = worker.text->CreateFont(job.look.face, job.look.points, /*fixedPitch=*/true,
                                            TextQuality::Smooth);
    }
  }
  return worker.font.get();
}

// The art printed as the saver shows it, into the file or, for "-", into
// result.text.
void PrintPng(const std::string& art, int columns, const std::vector<Colour>& colours,
              const PngPath& pngPath, Worker& worker, unsigned index, const Job& job,
              Converted& result) {
  ArtPrint print{PrintingFont(worker, index, job),
                 job.tones.cellWidth,
                 job.tones.cellHeight,
                 job.look.dark ? kWhite : kBlack,
                 job.look.dark ? kBlack : kWhite,
                 colours.empty() ? nullptr : &colours};
  if (pngPath != "-") {
    result.pngError = WriteArtPng(pngPath, art, columns, print);
    return;
  }
  std::ostringstream png;
  result.pngError = WriteArtPng(png, art, columns, print);
  result.text = result.pngError.empty() ? std::move(png).str() : std::string();
}

// The columns and rows of a picture's art: the saver's at the job's
// columns, or reading art's cells; rows asked for (--rows) are bounded
// where they are read, so only rows the picture's shape gives are counted
// in tooTall.
struct ArtShape {
  int columns = 0;
  int rows = 0;
  std::optional<ArtCells> cells;  // reading art
  std::string tooTall;            // not empty: more rows than kMostArtRows, and so refused
};

ArtShape ShapeOf(PictureSize natural, const Job& job) {
  ArtShape shape;
  shape.columns = job.columns;
  int shapeRows = 0;
  if (job.look.saver) {
    shape.rows = shapeRows = ArtRows(natural.width, natural.height, job.columns,
                                     job.tones.cellWidth, job.tones.cellHeight);
  } else {
    shape.cells = ReadingArtCells(natural, job.options, job.columns, job.fitRows,
                                  job.tones.cellWidth, job.tones.cellHeight);
    shape.columns = shape.cells->columns;
    shape.rows = shape.cells->rows;
    if (job.options.rows <= 0) shapeRows = shape.cells->rows;
  }
  if (shapeRows > kMostArtRows) {
    shape.tooTall = "too tall: its art would have " + std::to_string(shapeRows) + " rows at " +
                    std::to_string(shape.columns) + " columns; the most is " +
                    std::to_string(kMostArtRows) + " (fewer columns give fewer rows)";
  }
  return shape;
}

}  // namespace

Pixel PaperOf(bool dark) { return ColourToPixel(dark ? kBlack : kWhite); }

Loaded LoadPicture(const std::string& loadPath, Worker& worker, ArtServices& services, int columns,
                   int rows, Pixel paper, const Job* job, const PictureFacts* checked) {
  Loaded loaded;
  try {
    PictureFacts facts;
    if (checked) {
      facts = *checked;
    } else if (loaded.error = CheckBeforeLoading(loadPath, &facts); !loaded.error.empty()) {
      return loaded;
    }
    // A picture far taller than wide is refused before it is decoded: one
    // narrower than the columns would be decoded whole.
    if (job && facts.size && facts.size->width > 0 && facts.size->height > 0) {
      if (loaded.error = ShapeOf(*facts.size, *job).tooTall; !loaded.error.empty()) return loaded;
    }
    if (worker.budget) {
      loaded.memory = worker.budget->Take(ConversionBytes(facts.kind, facts.size, facts.fileBytes));
    }
    if (!worker.loader) worker.loader = services.MakePictures(paper);
    errno = 0;
    // The art needs no more pixels across than it has columns: each column
    // averages the pixels it covers. So a large picture may be decoded
    // smaller, to at least that width, which keeps memory bounded.
    const PictureLoader::Outcome outcome = worker.loader->LoadShowingCutShort(
        FileNameToUtf16(loadPath), worker.original, paper, columns, std::max(rows, 1));
    loaded.natural = outcome.natural;
    loaded.cutShort = outcome.cutShort;
    if (!outcome.loaded || loaded.natural.width <= 0 || loaded.natural.height <= 0) {
      // A loader that found no descriptor to spare failed the process, not
      // the picture: say so, where looking at the file would blame it.
      const int error = errno;
      loaded.error = error == EMFILE || error == ENFILE
                         ? std::string("cannot be decoded now: ") + std::strerror(error) +
                               " (too many files open at once)"
                         : WhyNotLoaded(loadPath, outcome.decoderReason);
    }
  } catch (const std::bad_alloc&) {
    loaded.error = "out of memory";
  } catch (const std::exception& e) {
    loaded.error = e.what();
  }
  return loaded;
}

Converted MakeArt(const Loaded& loaded, const PngPath& pngPath, Worker& worker, unsigned index,
                  const Job& job) {
  Converted result;
  if (!loaded.error.empty()) {
    result.error = loaded.error;
    return result;
  }
  try {
    const ArtShape shape = ShapeOf(loaded.natural, job);
    const int columns = shape.columns, rows = shape.rows;
    const std::optional<ArtCells>& cells = shape.cells;
    if (!shape.tooTall.empty()) {
      worker.original = MemorySurface();
      result.error = shape.tooTall;
      return result;
    }
    std::string art;
    std::vector<Colour> colours;
    if (job.look.saver) {
      // A picture too wide and low for one row still gives one.
      art = PictureArtOfRows(worker.original, columns, std::max(rows, 1), job.tones.tones,
                             worker.resized);
    } else {
      art = ReadingPictureArt(worker.original, cells->columns, cells->rows, job.tones.reading,
                              job.look.style, worker.resized,
                              job.look.colour == ColourMode::kNone ? nullptr : &colours);
    }
    // A surface keeps its memory when resized; the next picture may be far
    // smaller, so the decoded one is let go whole.
    worker.original = MemorySurface();
    if (art.empty()) {
      result.error = "out of memory";
      return result;
    }
    result.cutShort = loaded.cutShort;
    result.text = job.look.colour == ColourMode::kNone
                      ? ArtToUtf8(art, job.options.crlf)
                      : ColourArtToUtf8(art, colours, job.look.colour == ColourMode::kTruecolor,
                                        job.options.crlf);
    if (!pngPath.empty()) PrintPng(art, columns, colours, pngPath, worker, index, job, result);
  } catch (const std::bad_alloc&) {
    result = {};
    result.error = "out of memory";
  } catch (const std::exception& e) {
    result = {};
    result.error = e.what();
  }
  return result;
}

}  // namespace glyph::art
