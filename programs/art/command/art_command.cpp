#include "art/command/art_command.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "art/command/art_layout.h"
#include "art/command/art_look.h"
#include "art/command/atomic_file.h"
#include "art/command/options.h"
#include "art/command/ordered_jobs.h"
#include "art/command/output_guard.h"
#include "art/command/output_names.h"
#include "art/command/picture_conversion.h"
#include "art/command/picture_check.h"
#include "art/command/picture_inputs.h"
#include "base/printable_name.h"
#include "art/command/progress_line.h"
#include "art/command/standard_input.h"
#include "art/command/usage.h"
#include "art/reading_glyphs.h"
#include "art/text_target.h"
#include "base/memory_surface.h"
#include "base/utf.h"
#include "codec/covering_size.h"
#include "saver/saver_art_font.h"

#ifndef GLYPHORAMA_VERSION
#define GLYPHORAMA_VERSION "unknown"
#endif

namespace glyph::art {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kProgram = "glyphorama-art";

// name is printed escaped, so that the message stays one line.
void SayError(std::ostream& err, std::string_view name, std::string_view reason) {
  err << kProgram << ": " << PrintableName(name) << ": " << reason << '\n';
}

// The same while a progress line may be showing: the line is wiped first,
// and drawn again by its next update.
void SayError(ProgressLine& progress, std::ostream& err, std::string_view name,
              std::string_view reason) {
  progress.Wipe();
  SayError(err, name, reason);
}

int UsageError(CommandIo& io, const std::string& message) {
  io.err << kProgram << ": " << message << "\nTry '" << kProgram << " --help'.\n";
  return 2;
}

// --help and --version.
int ShowInformation(const Options& options, CommandIo& io) {
  if (options.help) {
    io.out << kUsage;
  } else {
    io.out << kProgram << ' ' << GLYPHORAMA_VERSION << '\n';
  }
  io.out << std::flush;
  return io.out ? 0 : 1;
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

// Reading art up to this wide decodes a pixel for every part of a cell;
// wider art, whose cells are too small to show an edge's direction anyway,
// decodes one pixel per cell as the saver's does and has its parts
// interpolated. A large photo then decodes at 1/8 of its size, not 1/4,
// and the decode is most of a run's time.
constexpr int kColumnsWithPartPixels = 256;

// The least size a picture is decoded at for art `columns` cells across
// (and options.rows down): one pixel per cell for the saver's art, a pixel
// per part of a cell for reading art up to kColumnsWithPartPixels.
ArtCells DecodeSize(int columns, const Options& options, const ArtLook& look) {
  if (look.saver) return {columns, 1};
  if (columns > kColumnsWithPartPixels) return {columns, std::max(options.rows, 1)};
  return {columns * kShapeColumns, std::max(options.rows, 1) * kShapeRows};
}

// The most pixels the first picture is decoded at before the font is
// measured (16 MB of them).
constexpr std::int64_t kMostEarlyPixels = std::int64_t{4} << 20;

// Starts decoding the first picture when the column count is known without
// the font and the picture is a regular file (streams are read later).
void StartEarly(const std::vector<PictureInput>& inputs, std::optional<int> columns,
                const Options& options, const ArtLook& look, Pixel paper,
                ArtServices& services, EarlyPicture& early) {
  if (!columns || inputs.empty() || !inputs[0].error.empty() || inputs[0].path == "-") return;
  struct stat info;
  if (::stat(inputs[0].path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const ArtCells size = DecodeSize(*columns, options, look);
  // Before the font is measured nothing tells whether a picture is too
  // tall for its art; one that would decode large waits for the check.
  PictureFacts facts;
  if (!CheckBeforeLoading(inputs[0].path, &facts).empty()) return;
  if (facts.size && facts.size->width > 0 && facts.size->height > 0) {
    const PictureSize decoded = CoveringSize(*facts.size, size.columns, size.rows);
    if (std::int64_t{decoded.width} * decoded.height > kMostEarlyPixels) return;
  }
  try {
    early.loaded = std::async(std::launch::async,
                              [&early, &services, path = inputs[0].path, size, paper, facts] {
                                // Checked above: its header is not read a second time.
                                return LoadPicture(path, early.worker, services, size.columns,
                                                   size.rows, paper, nullptr, &facts);
                              });
  } catch (const std::system_error&) {
    // No thread to spare: the picture is decoded in its turn.
  }
}

// Characters per row when --columns is not given: the terminal's width
// when the art goes to one, else the saver's count on a 1920-pixel screen
// with its own art font, whatever font the art is printed in.
std::optional<int> DefaultColumns(const Options& options, const ArtLook& look,
                                  const ArtTones& tones, ArtServices& services,
                                  const CommandIo& io) {
  if (const std::optional<int> known = ColumnsWithoutFont(options, io)) return known;
  int cellWidth = tones.cellWidth;
  if (!look.saver || look.face != kSaverArtFont.face || look.points != kSaverArtFont.points) {
    std::unique_ptr<TextService> text = services.MakeText();
    MemorySurface unused;
    TextTarget target(unused);
    SetArtFont(target, *text, kSaverArtFont.face, kSaverArtFont.points);
    cellWidth = target.font ? target.font->Measure(u"A").width : 0;
  }
  if (cellWidth <= 0) return std::nullopt;
  return kSaverScreenWidth / cellWidth;
}

// The stems of the output files, claimed in input order; a stem is "" for
// an entry that fails already.
std::vector<std::string> OutputStems(const std::vector<PictureInput>& inputs,
                                     const std::string& folder) {
  std::vector<std::string> stems(inputs.size());
  if (folder.empty()) return stems;
  OutputNames names;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i].error.empty()) continue;
    stems[i] = (fs::path(folder) / names.Claim(inputs[i].outputName)).string();
  }
  return stems;
}

// A failed picture or write removes nothing, so that an output of an
// earlier run is never lost; but it is named, so that it is not taken for
// this run's. "" when none of the paths is there.
std::string LeftFromBefore(const std::vector<std::string>& outputs) {
  std::string named;
  int found = 0;
  for (const std::string& path : outputs) {
    std::error_code ignored;
    if (!fs::is_regular_file(path, ignored)) continue;
    named += (found++ == 0 ? "" : " and ") + path;
  }
  if (found == 0) return {};
  return " (" + named + (found == 1 ? " is" : " are") + " left from an earlier run)";
}

// One run of the command on pictures, step by step: the pictures listed,
// the font measured, the outputs prepared, every picture converted on the
// workers and delivered in input order, and the outcome told.
class ArtRun {
 public:
  ArtRun(const Options& options, ArtServices& services, CommandIo& io)
      : options_(options), services_(services), io_(io) {}

  int Run() {
    if (options_.pngFile == "-" && io_.outIsTerminal) {
      SayError(io_.err, "--png -", "standard output is a terminal; send it to a file or a pipe");
      return 2;
    }
    std::vector<std::string> emptyFolders;
    inputs_ = ListPictures(options_.pictures, options_.recursive, &emptyFolders);
    for (const std::string& folder : emptyFolders) Warn(folder, "no pictures in this folder or below it");
    stems_ = OutputStems(inputs_, options_.outputDir);
    if (!OutputsAreSafe() || !FontFileServes()) return 2;
    look_ = SettleLook(options_, io_);
    early_.worker.budget = &budget_;
    StartEarly(inputs_, ColumnsWithoutFont(options_, io_), options_, look_, PaperOf(look_.dark),
               services_, early_);
    if (!MeasureFont() || !PrepareOutputs()) return 1;
    ConvertAll();
    return Finish();
  }

 private:
  // No output may replace a picture of the run, nor a PNG a file that is
  // no PNG: refused before anything is converted.
  bool OutputsAreSafe() {
    const OutputGuard guard(inputs_);
    if (!options_.pngFile.empty() && options_.pngFile != "-") {
      if (std::string why = guard.WhyNotReplaced(options_.pngFile, true); !why.empty()) {
        SayError(io_.err, options_.pngFile, why + " (--png takes the word after it as the PNG)");
        return false;
      }
    }
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      for (const std::string& path : OutputsOf(i)) {
        if (std::string why = guard.WhyNotReplaced(path, path.ends_with(".png")); !why.empty()) {
          SayError(io_.err, path, why);
          return false;
        }
      }
    }
    return true;
  }

  // Picture i's files in the output folder: its text, and its PNG with
  // --png; none when its art goes to standard output or it fails already.
  std::vector<std::string> OutputsOf(std::size_t i) const {
    if (stems_[i].empty()) return {};
    if (options_.pngEach) return {stems_[i] + ".txt", stems_[i] + ".png"};
    return {stems_[i] + ".txt"};
  }

  // A font file named must be there and be a font; a family name may be
  // missing, and gets a stand-in.
  bool FontFileServes() {
    if (options_.font.find('/') == std::string::npos) return true;
    const std::string why = services_.WhyNotAFontFile(options_.font);
    if (!why.empty()) SayError(io_.err, options_.font, why);
    return why.empty();
  }

  // One line on standard error that does not fail the run; none with --quiet.
  void Warn(std::string_view name, std::string_view text) {
    if (!options_.quiet) {
      io_.err << kProgram << ": warning: " << PrintableName(name) << ": " << text << '\n';
    }
  }

  void WarnOfAStandIn() {
    if (options_.font.empty() || options_.font.find('/') != std::string::npos ||
        services_.HasFontFamily(options_.font)) {
      return;
    }
    Warn(options_.font,
         "no such font family; the art is printed in " + Utf16ToUtf8(tones_.font->FaceName()));
  }


  // The font is measured once; every conversion reads the same table.
  bool MeasureFont() {
    std::unique_ptr<TextService> text = services_.MakeText();
    tones_ = look_.saver
                 ? CalibrateArtTones(*text, look_.face, look_.points, options_.charset, look_.dark)
                 : MeasureReadingGlyphs(*text, look_.face, look_.points, options_.charset);
    if (!tones_.error.empty()) {
      SayError(io_.err, Utf16ToUtf8(look_.face), tones_.error);
      return false;
    }
    WarnOfAStandIn();
    columns_ = options_.columns > 0 ? std::optional<int>(options_.columns)
                                    : DefaultColumns(options_, look_, tones_, services_, io_);
    if (!columns_) {
      SayError(io_.err, Utf16ToUtf8(kSaverArtFont.face),
               "the saver's art font gives no character cell");
      return false;
    }
    return true;
  }

  // The output folder and its subfolders made, the umask read before the
  // threads start, and standard input taken when a picture reads it.
  bool PrepareOutputs() {
    if (!options_.outputDir.empty()) {
      std::error_code error;
      fs::create_directories(options_.outputDir, error);
      if (error || !fs::is_directory(options_.outputDir)) {
        SayError(io_.err, options_.outputDir, error ? error.message() : "not a folder");
        return false;
      }
    }
    AtomicFile::ReadUmask();
    for (const std::string& stem : stems_) {
      std::error_code ignored;  // a folder that cannot be made fails the write, which says why
      if (!stem.empty()) fs::create_directories(fs::path(stem).parent_path(), ignored);
    }
    TakeStreams();
    return true;
  }

  // Standard input and named or anonymous pipes (/dev/stdin, <(...)) are
  // read here, once each however often they are named, into files the
  // loader opens as any other.
  void TakeStreams() {
    std::map<std::pair<dev_t, ino_t>, StandardInputFile*> pipes;
    StandardInputFile* standardInput = nullptr;
    streamOf_.assign(inputs_.size(), nullptr);
    for (std::size_t i = 0; i < inputs_.size(); ++i) {
      PictureInput& input = inputs_[i];
      struct stat info;
      if (!input.error.empty()) continue;
      if (input.path == "-") {
        if (!standardInput) standardInput = Keep(std::make_unique<StandardInputFile>(io_.in));
        streamOf_[i] = standardInput;
      } else if (::stat(input.path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) {
        StandardInputFile*& copy = pipes[{info.st_dev, info.st_ino}];
        if (!copy) {
          std::ifstream in(input.path, std::ios::binary);
          if (!in) {
            input.error = std::strerror(errno);
            continue;
          }
          copy = Keep(std::make_unique<StandardInputFile>(in, "the pipe"));
        }
        streamOf_[i] = copy;
      }
    }
  }

  StandardInputFile* Keep(std::unique_ptr<StandardInputFile> copy) {
    streams_.push_back(std::move(copy));
    return streams_.back().get();
  }

  void ConvertAll() {
    const unsigned threads =
        io_.threads ? io_.threads : std::max(1u, std::thread::hardware_concurrency());
    workers_.resize(threads);
    for (Worker& worker : workers_) worker.budget = &budget_;
    const Job job{options_, tones_, *columns_, services_, look_, FitRows()};
    progress_.emplace(io_.err, ShowsProgress(), inputs_.size(), io_.clock);
    RunInOrder<Converted>(
        inputs_.size(), threads, 4 * static_cast<std::size_t>(threads),
        [&](std::size_t i, unsigned w) { return Produce(i, w, job); },
        [&](std::size_t i, Converted&& result) { Deliver(i, std::move(result)); },
        [&] { progress_->Update(done_); });
    progress_->Wipe();
  }

  // A progress line goes to a terminal, never into the art on the same one.
  bool ShowsProgress() const {
    const bool artOnStandardOutput = options_.outputDir.empty() && options_.pngFile != "-";
    return !options_.quiet && io_.errIsTerminal &&
           !(artOnStandardOutput && io_.outIsTerminal && io_.outAndErrShareTerminal);
  }

  // On worker w: picture i to art, and to a PNG when one is asked for.
  Converted Produce(std::size_t i, unsigned w, const Job& job) {
    const PictureInput& input = inputs_[i];
    if (!input.error.empty()) return Converted{{}, input.error, {}};
    // Art for a standard output that failed would go nowhere.
    if (outputFailed_ && stems_[i].empty()) return Converted{};
    std::string loadPath = input.path;
    if (const StandardInputFile* stream = streamOf_[i]) {
      if (stream->Path().empty()) return Converted{{}, stream->Error(), {}};
      loadPath = stream->Path();
    }
    if (i == 0 && early_.loaded.valid()) {
      const Loaded loaded = early_.loaded.get();
      workers_[w].original = std::move(early_.worker.original);
      return MakeArt(loaded, PngPathOf(i), workers_[w], w, job);
    }
    const ArtCells decode = DecodeSize(job.columns, options_, look_);
    return MakeArt(LoadPicture(loadPath, workers_[w], services_, decode.columns, decode.rows,
                               PaperOf(look_.dark), &job),
                   PngPathOf(i), workers_[w], w, job);
  }

  // The rows that reading art of a picture taller than wide keeps within:
  // the terminal's height but one (for the prompt after it) when the art
  // fills the terminal's width by default.
  int FitRows() const {
    if (look_.saver || !options_.fitTerminal || options_.columns > 0 || options_.rows > 0 ||
        !options_.outputDir.empty() || !io_.outIsTerminal || io_.terminalColumns <= 0 ||
        io_.terminalRows <= 1) {
      return 0;
    }
    return io_.terminalRows - 1;
  }

  PngPath PngPathOf(std::size_t i) const {
    if (options_.pngEach) return stems_[i].empty() ? PngPath() : stems_[i] + ".png";
    return options_.pngFile;
  }

  // On the main thread, in input order: picture i's outcome told, its
  // text written to its file or to standard output.
  void Deliver(std::size_t i, Converted&& result) {
    if (result.cutShort) {
      cutShort_ = true;
      progress_->Wipe();
      Warn(inputs_[i].name,
           "truncated: the file ends before its picture does; its art shows what it holds, "
           "the rest as paper");
    }
    if (!result.error.empty()) {
      Fail(inputs_[i].name, result.error + LeftFromBefore(OutputsOf(i)));
    } else if (!stems_[i].empty()) {
      const std::string path = stems_[i] + ".txt";
      if (std::string error = WriteFileAtomically(path, result.text); !error.empty()) {
        Fail(path, error + LeftFromBefore({path}));
      }
    } else {
      // Pictures one after another are set apart by an empty line. With
      // "--png -" the one picture's text is its PNG.
      const char* end = options_.crlf ? "\r\n" : "\n";
      if (printedAny_) io_.out << end;
      if (options_.names) io_.out << "==> " << PrintableName(inputs_[i].name) << " <==" << end;
      errno = 0;
      io_.out << result.text;
      printedAny_ = true;
      NoteOutputFailure();
    }
    if (!result.pngError.empty()) {
      const PngPath png = PngPathOf(i);
      Fail(png == "-" ? "standard output" : png,
           result.pngError + (png == "-" ? "" : LeftFromBefore({png})));
    }
    progress_->Update(++done_);
  }

  // The system's reason, kept from the first write that failed: later
  // calls may change errno.
  void NoteOutputFailure() {
    if (io_.out || !outputError_.empty()) return;
    outputError_ = errno != 0 ? std::strerror(errno) : "cannot be written";
    outputFailed_ = true;
  }

  void Fail(std::string_view name, std::string_view reason) {
    SayError(*progress_, io_.err, name, reason);
    failed_ = true;
  }

  int Finish() {
    errno = 0;
    io_.out.flush();
    NoteOutputFailure();
    if (!outputError_.empty()) {
      SayError(io_.err, "standard output", "cannot be written: " + outputError_);
      failed_ = true;
    }
    return failed_ ? 1 : cutShort_ ? 3 : 0;
  }

  const Options& options_;
  ArtServices& services_;
  CommandIo& io_;
  std::vector<PictureInput> inputs_;
  // Pictures are admitted to the workers within it, so that a batch of
  // large files takes no more memory than a few of them.
  MemoryBudget budget_{kPictureMemoryBudget};
  EarlyPicture early_;
  ArtLook look_;
  ArtTones tones_;
  std::optional<int> columns_;
  std::vector<std::string> stems_;
  std::vector<std::unique_ptr<StandardInputFile>> streams_;
  std::vector<const StandardInputFile*> streamOf_;  // by input: its copy, or null for a file
  std::vector<Worker> workers_;
  std::optional<ProgressLine> progress_;
  std::string outputError_;  // why standard output failed, once it did
  std::atomic<bool> outputFailed_{false};  // read by the workers
  bool failed_ = false;
  bool cutShort_ = false;  // some picture's file ends early: its art is partial
  bool printedAny_ = false;
  std::size_t done_ = 0;
};

}  // namespace

int RunArtCommand(const std::vector<std::string>& args, ArtServices& services, CommandIo& io) {
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.error.empty()) return UsageError(io, parsed.error);
  if (parsed.options.help || parsed.options.version) return ShowInformation(parsed.options, io);
  return ArtRun(parsed.options, services, io).Run();
}

}  // namespace glyph::art
