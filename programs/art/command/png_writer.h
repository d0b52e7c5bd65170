#pragma once
#include <cstdio>
#include <ostream>
#include <string>

#include "art/command/atomic_file.h"
#include "base/colour.h"

namespace glyph::art {

// Writes an 8-bit RGB PNG row by row with libpng, so that a picture of any
// height never has to be held whole. The file is an AtomicFile: it takes
// its place only when Finish() succeeds. Or the PNG goes to a stream, as
// it is made.
class PngWriter {
 public:
  PngWriter() = default;
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
  ~PngWriter();

  // False, with Error() set, when the file cannot be made.
  bool Open(const std::string& path, int width, int height);
  // The same onto a stream; Finish() flushes it and fails when it failed.
  bool Open(std::ostream& out, int width, int height);
  // One row of Width() pixels (0x00RRGGBB); rows go top-down.
  bool WriteRow(const Pixel* row);
  // Ends the file and puts it in place; false on any failure on the way.
  bool Finish();

  const std::string& Error() const { return error_; }

 private:
  void Abandon();
  bool Start(std::FILE* file, std::ostream* stream, int width, int height);

  AtomicFile file_;
  std::string error_;
  std::ostream* stream_ = nullptr;
  void* png_ = nullptr;   // png_structp
  void* info_ = nullptr;  // png_infop
  int width_ = 0;
  std::string rgb_;
};

}  // namespace glyph::art
