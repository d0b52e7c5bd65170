#include "art/command/picture_conversion.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <sstream>

#include "art/command/art_png.h"
#include "art/command/art_utf8.h"
#include "art/command/picture_check.h"
#include "art/picture_art.h"
#include "art/text_target.h"
#include "base/utf.h"

namespace glyph::art {
namespace {

const Font* PrintingFont(Worker& worker, unsigned index, const Job& job) {
  if (index == 0) return job.tones.font.get();
  if (!worker.font) {
    worker.text = job.services.MakeText();
    MemorySurface unused;
    TextTarget target(unused);
    SetArtFont(target, *worker.text, Utf8ToUtf16(job.options.font), job.options.points);
    worker.font = target.font;
  }
  return worker.font.get();
}

// The art printed as the saver shows it, into the file or, for "-", into
// result.text.
void PrintPng(const std::string& art, const PngPath& pngPath, Worker& worker, unsigned index,
              const Job& job, Converted& result) {
  ArtPrint print{PrintingFont(worker, index, job), job.tones.cellWidth, job.tones.cellHeight,
                 job.options.invert ? kWhite : kBlack, job.options.invert ? kBlack : kWhite};
  if (pngPath != "-") {
    result.pngError = WriteArtPng(pngPath, art, job.columns, print);
    return;
  }
  std::ostringstream png;
  result.pngError = WriteArtPng(png, art, job.columns, print);
  result.text = result.pngError.empty() ? std::move(png).str() : std::string();
}

}  // namespace

Pixel PaperOf(const Options& options) { return ColourToPixel(options.invert ? kBlack : kWhite); }

Loaded LoadPicture(const std::string& loadPath, Worker& worker, ArtServices& services, int columns,
                   Pixel paper) {
  Loaded loaded;
  try {
    if (loaded.error = CheckBeforeLoading(loadPath); !loaded.error.empty()) return loaded;
    if (!worker.loader) worker.loader = services.MakePictures(paper);
    errno = 0;
    // The art needs no more pixels across than it has columns: each column
    // averages the pixels it covers. So a large picture may be decoded
    // smaller, to at least that width, which keeps memory bounded.
    if (!worker.loader->Load(FileNameToUtf16(loadPath), worker.original, &loaded.natural, columns,
                             1) ||
        loaded.natural.width <= 0 || loaded.natural.height <= 0) {
      // A loader that found no descriptor to spare failed the process, not
      // the picture: say so, where looking at the file would blame it.
      const int error = errno;
      loaded.error = error == EMFILE || error == ENFILE
                         ? std::string("cannot be decoded now: ") + std::strerror(error) +
                               " (too many files open at once)"
                         : WhyNotLoaded(loadPath);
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
    const std::string art =
        PictureArt(worker.original, loaded.natural, job.columns, job.tones.cellWidth,
                   job.tones.cellHeight, job.tones.tones, worker.resized);
    // A surface keeps its memory when resized; the next picture may be far
    // smaller, so the decoded one is let go whole.
    worker.original = MemorySurface();
    if (art.empty()) {
      result.error =
          "gives no art row at " + std::to_string(job.columns) + " columns (too wide and low)";
      return result;
    }
    result.text = ArtToUtf8(art, job.options.crlf);
    if (!pngPath.empty()) PrintPng(art, pngPath, worker, index, job, result);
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
