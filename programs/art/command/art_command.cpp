#include "art/command/art_command.h"

#include <filesystem>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "art/command/art_png.h"
#include "art/command/art_tones.h"
#include "art/command/art_utf8.h"
#include "art/command/atomic_file.h"
#include "art/command/options.h"
#include "art/command/ordered_jobs.h"
#include "art/command/output_names.h"
#include "art/command/picture_check.h"
#include "art/command/picture_inputs.h"
#include "art/command/progress_line.h"
#include "art/command/standard_input.h"
#include "art/command/usage.h"
#include "art/picture_art.h"
#include "art/text_target.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "saver/saver_art_font.h"

#ifndef GLYPHORAMA_VERSION
#define GLYPHORAMA_VERSION "unknown"
#endif

namespace glyph::art {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kProgram = "glyphorama-art";

// What one picture came to.
struct Converted {
  std::string text;   // its art as UTF-8, rows ended
  std::string error;  // not empty: it failed, for this reason
  std::string pngError;
};

// What one converting thread keeps to itself.
struct Worker {
  std::unique_ptr<PictureLoader> loader;
  MemorySurface original, resized;
  std::unique_ptr<TextService> text;
  std::shared_ptr<const Font> font;  // for printing PNGs
};

// Everything a conversion reads, the same for every picture.
struct Job {
  const Options& options;
  const ArtTones& tones;
  int columns = 0;
  ArtServices& services;
};

void SayError(std::ostream& err, std::string_view name, std::string_view reason) {
  err << kProgram << ": " << name << ": " << reason << '\n';
}

// The same while a progress line may be showing: the line is wiped first,
// and drawn again by its next update.
void SayError(ProgressLine& progress, std::ostream& err, std::string_view name,
              std::string_view reason) {
  progress.Wipe();
  SayError(err, name, reason);
}

// The font a worker prints PNGs in: the calibrated one for the first
// worker, a font of its own, asked for in the same way, for every other, so
// that no font is used by two threads.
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

// A picture decoded for its art.
struct Loaded {
  std::string error;  // not empty: it failed, for this reason
  PictureSize natural;
};

// The first half of a conversion, which needs no font: the file checked
// and decoded into worker.original.
Loaded LoadPicture(const std::string& loadPath, Worker& worker, ArtServices& services,
                   int columns) {
  Loaded loaded;
  try {
    if (loaded.error = CheckBeforeLoading(loadPath); !loaded.error.empty()) return loaded;
    if (!worker.loader) worker.loader = services.MakePictures();
    // The art needs no more pixels across than it has columns: each column
    // averages the pixels it covers. So a large picture may be decoded
    // smaller, to at least that width, which keeps memory bounded.
    if (!worker.loader->Load(Utf8ToUtf16(loadPath), worker.original, &loaded.natural, columns,
                             1) ||
        loaded.natural.width <= 0 || loaded.natural.height <= 0) {
      loaded.error = WhyNotLoaded(loadPath);
    }
  } catch (const std::bad_alloc&) {
    loaded.error = "out of memory";
  } catch (const std::exception& e) {
    loaded.error = e.what();
  }
  return loaded;
}

// The second half: the decoded picture in worker.original to art.
Converted MakeArt(const Loaded& loaded, const std::string& pngPath, Worker& worker,
                  unsigned index, const Job& job) {
  Converted result;
  if (!loaded.error.empty()) {
    result.error = loaded.error;
    return result;
  }
  try {
    const std::string art = PictureArt(worker.original, loaded.natural, job.columns,
                                       job.tones.cellWidth, job.tones.cellHeight, job.tones.tones,
                                       worker.resized);
    // A surface keeps its memory when resized; the next picture may be far
    // smaller, so the decoded one is let go whole.
    worker.original = MemorySurface();
    if (art.empty()) {
      result.error = "gives no art row at " + std::to_string(job.columns) +
                     " columns (too wide and low)";
      return result;
    }
    result.text = ArtToUtf8(art, job.options.crlf);
    if (!pngPath.empty()) {
      ArtPrint print{PrintingFont(worker, index, job), job.tones.cellWidth, job.tones.cellHeight,
                     job.options.invert ? kWhite : kBlack, job.options.invert ? kBlack : kWhite};
      result.pngError = WriteArtPng(pngPath, art, job.columns, print);
    }
  } catch (const std::bad_alloc&) {
    result = {};
    result.error = "out of memory";
  } catch (const std::exception& e) {
    result = {};
    result.error = e.what();
  }
  return result;
}

Converted Convert(const PictureInput& input, const std::string& loadPath,
                  const std::string& pngPath, Worker& worker, unsigned index, const Job& job) {
  if (!input.error.empty()) return Converted{{}, input.error, {}};
  return MakeArt(LoadPicture(loadPath, worker, job.services, job.columns), pngPath, worker, index,
                 job);
}

// The first picture, decoded on a thread of its own while the font is
// measured: fontconfig's start, FreeType and the tone table take about as
// long as decoding a screen-sized photo, and the decode needs only the
// column count.
struct EarlyPicture {
  Worker worker;
  std::future<Loaded> loaded;
};

// The column count when the font is not needed to tell it.
std::optional<int> ColumnsWithoutFont(const Options& options, const CommandIo& io) {
  if (options.columns > 0) return options.columns;
  if (options.outputDir.empty() && io.outIsTerminal && io.terminalColumns > 0) {
    return io.terminalColumns;
  }
  return std::nullopt;
}

// Starts decoding the first picture when the column count is known without
// the font and the picture is a file named (standard input is read later).
void StartEarly(const std::vector<PictureInput>& inputs, std::optional<int> columns,
                ArtServices& services, EarlyPicture& early) {
  if (!columns || inputs.empty() || !inputs[0].error.empty() || inputs[0].path == "-") return;
  try {
    early.loaded = std::async(std::launch::async, [&early, &services, path = inputs[0].path,
                                                   count = *columns] {
      return LoadPicture(path, early.worker, services, count);
    });
  } catch (const std::system_error&) {
    // No thread to spare: the picture is decoded in its turn.
  }
}

// Characters per row when --columns is not given: the terminal's width
// when the art goes to one, else the saver's count on a 1920-pixel screen
// with its own art font, whatever font the art is printed in.
std::optional<int> DefaultColumns(const Options& options, const ArtTones& tones,
                                  ArtServices& services, const CommandIo& io) {
  if (const std::optional<int> known = ColumnsWithoutFont(options, io)) return known;
  int cellWidth = tones.cellWidth;
  if (Utf8ToUtf16(options.font) != kSaverArtFont.face || options.points != kSaverArtFont.points) {
    std::unique_ptr<TextService> text = services.MakeText();
    MemorySurface unused;
    TextTarget target(unused);
    SetArtFont(target, *text, kSaverArtFont.face, kSaverArtFont.points);
    cellWidth = target.font ? target.font->Measure(u"A").width : 0;
  }
  if (cellWidth <= 0) return std::nullopt;
  return kSaverScreenWidth / cellWidth;
}

// The stems of the output files, claimed in input order, and their folders
// made; a stem is "" for an entry that fails already.
std::vector<std::string> OutputStems(const std::vector<PictureInput>& inputs,
                                     const std::string& folder) {
  std::vector<std::string> stems(inputs.size());
  if (folder.empty()) return stems;
  OutputNames names;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i].error.empty()) continue;
    stems[i] = (fs::path(folder) / names.Claim(inputs[i].outputName)).string();
    std::error_code ignored;  // a folder that cannot be made fails the write, which says why
    fs::create_directories(fs::path(stems[i]).parent_path(), ignored);
  }
  return stems;
}

int UsageError(CommandIo& io, const std::string& message) {
  io.err << kProgram << ": " << message << "\n\n" << kUsage;
  return 2;
}

}  // namespace

int RunArtCommand(const std::vector<std::string>& args, ArtServices& services, CommandIo& io) {
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.error.empty()) return UsageError(io, parsed.error);
  const Options& options = parsed.options;
  if (options.help) {
    io.out << kUsage << std::flush;
    return io.out ? 0 : 1;
  }
  if (options.version) {
    io.out << kProgram << ' ' << GLYPHORAMA_VERSION << '\n' << std::flush;
    return io.out ? 0 : 1;
  }

  const std::vector<PictureInput> inputs = ListPictures(options.pictures, options.recursive);
  EarlyPicture early;
  StartEarly(inputs, ColumnsWithoutFont(options, io), services, early);

  // The font is measured once; every conversion reads the same table.
  std::unique_ptr<TextService> text = services.MakeText();
  const ArtTones tones = CalibrateArtTones(*text, Utf8ToUtf16(options.font), options.points,
                                           options.charset, options.invert);
  if (!tones.error.empty()) {
    SayError(io.err, options.font, tones.error);
    return 1;
  }
  const std::optional<int> columns =
      options.columns > 0 ? options.columns : DefaultColumns(options, tones, services, io);
  if (!columns) {
    SayError(io.err, Utf16ToUtf8(kSaverArtFont.face),
             "the saver's art font gives no character cell");
    return 1;
  }

  if (!options.outputDir.empty()) {
    std::error_code error;
    fs::create_directories(options.outputDir, error);
    if (error || !fs::is_directory(options.outputDir)) {
      SayError(io.err, options.outputDir, error ? error.message() : "not a folder");
      return 1;
    }
  }
  AtomicFile::ReadUmask();

  const std::vector<std::string> stems = OutputStems(inputs, options.outputDir);
  std::unique_ptr<StandardInputFile> standardInput;
  for (const PictureInput& input : inputs) {
    if (input.path == "-" && !standardInput) standardInput = std::make_unique<StandardInputFile>(io.in);
  }

  const unsigned threads = io.threads ? io.threads : std::max(1u, std::thread::hardware_concurrency());
  std::vector<Worker> workers(threads);
  const Job job{options, tones, *columns, services};
  ProgressLine progress(io.err, io.errIsTerminal, inputs.size());
  bool failed = false;
  bool printedAny = false;
  std::size_t done = 0;

  RunInOrder<Converted>(
      inputs.size(), threads, 4 * static_cast<std::size_t>(threads),
      [&](std::size_t i, unsigned w) {
        const PictureInput& input = inputs[i];
        std::string loadPath = input.path;
        if (input.path == "-") {
          if (!standardInput->Path().empty()) {
            loadPath = standardInput->Path();
          } else {
            return Converted{{}, standardInput->Error(), {}};
          }
        }
        std::string pngPath;
        if (!options.pngFile.empty()) pngPath = options.pngFile;
        if (options.pngEach && !stems[i].empty()) pngPath = stems[i] + ".png";
        if (i == 0 && early.loaded.valid()) {
          const Loaded loaded = early.loaded.get();
          workers[w].original = std::move(early.worker.original);
          return MakeArt(loaded, pngPath, workers[w], w, job);
        }
        return Convert(input, loadPath, pngPath, workers[w], w, job);
      },
      [&](std::size_t i, Converted&& result) {
        if (!result.error.empty()) {
          SayError(progress, io.err, inputs[i].name, result.error);
          failed = true;
        } else if (!stems[i].empty()) {
          const std::string path = stems[i] + ".txt";
          if (std::string error = WriteFileAtomically(path, result.text); !error.empty()) {
            SayError(progress, io.err, path, error);
            failed = true;
          }
        } else {
          // Pictures one after another are set apart by an empty line.
          if (printedAny) io.out << (options.crlf ? "\r\n" : "\n");
          io.out << result.text;
          printedAny = true;
        }
        if (!result.pngError.empty()) {
          SayError(progress, io.err, options.pngEach ? stems[i] + ".png" : options.pngFile, result.pngError);
          failed = true;
        }
        progress.Update(++done);
      },
      [&] { progress.Update(done); });
  progress.Wipe();

  io.out.flush();
  if (!io.out) {
    SayError(io.err, "standard output", "cannot be written");
    failed = true;
  }
  return failed ? 1 : 0;
}

}  // namespace glyph::art
