/*
 * Drives libpng through one picture at a time: Open, then WriteRow for each row, then Finish. A
 * non-null png_ marks a picture in progress, and the calls after Open return false without it. A
 * libpng failure jumps back into the method that made the call, which abandons the picture and
 * leaves the message in error_.
 */
#include "art/command/png_writer.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>

namespace glyph::art {
namespace {

// libpng reports its errors by a long jump back to the setjmp of the call
// that failed; the message is kept for Error().
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  if (error) *error = message;
  // libpng requires that its error handler never return, so the jump must come last, after the
  // message is copied.
  png_longjmp(png, 1);
}

// Without a handler of its own, libpng would print warnings to standard error.
void OnPngWarning(png_structp, png_const_charp) {}

void WriteToStream(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::ostream*>(png_get_io_ptr(png));
  if (!out->write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size))) {
    png_error(png, "cannot be written");
  }
}

void FlushStream(png_structp png) { static_cast<std::ostream*>(png_get_io_ptr(png))->flush(); }

// libpng's own file writing says only "Write Error"; this says why.
void WriteToFile(png_structp png, png_bytep data, png_size_t size) {
  // With an item size of 1 the result counts bytes, so a short write shows as a difference.
  if (std::fwrite(data, 1, size, static_cast<std::FILE*>(png_get_io_ptr(png))) != size) {
    png_error(png, std::strerror(errno));
  }
}

void FlushFile(png_structp png) { std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))); }

}  // namespace

PngWriter::~PngWriter() { Abandon(); }

void PngWriter::Abandon() {
  if (png_) {
    auto* png = static_cast<png_structp>(png_);
    auto* info = static_cast<png_infop>(info_);
    // info is null when Start could make only the first of the two structures. Clearing both
    // pointers afterwards lets Abandon run again, as it does from the destructor.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    png_ = info_ = nullptr;
  }
  file_.Abandon();
}

bool PngWriter::Open(const std::string& path, int width, int height) {
  Abandon();
  // The size is tested before the file is opened, and sides from 1 to 1000000 pass, so the later
  // cast to unsigned cannot wrap.
  if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000) {
    error_ = "no picture to write";
    return false;
  }
  std::FILE* out = file_.Open(path);
  if (!out) {
    error_ = file_.Error();
    return false;
  }
  return Start(out, nullptr, width, height);
}

bool PngWriter::Open(std::ostream& out, int width, int height) {
  Abandon();
  if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000) {
    error_ = "no picture to write";
    return false;
  }
  return Start(nullptr, &out, width, height);
}

bool PngWriter::Start(std::FILE* file, std::ostream* stream, int width, int height) {
  width_ = width;
  stream_ = stream;
  // libpng keeps the address of error_ for OnPngError, so this object must stay where it is while
  // a picture is open.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error_, OnPngError, OnPngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  png_ = png;
  info_ = info;
  if (!png || !info) {
    error_ = "out of memory";
    Abandon();
    return false;
  }
  // Each method that calls libpng needs a setjmp of its own, since a jump into one that has
  // returned is undefined. png and info do not change after it, so they are still valid when a
  // jump lands here.
  if (setjmp(png_jmpbuf(png))) {
    Abandon();
    return false;
  }
  if (stream) {
    png_set_write_fn(png, stream, WriteToStream, FlushStream);
  } else {
    png_set_write_fn(png, file, WriteToFile, FlushFile);
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  rgb_.assign(static_cast<std::size_t>(width) * 3, '\0');
  return true;
}

bool PngWriter::WriteRow(const Pixel* row) {
  if (!png_) return false;
  auto* png = static_cast<png_structp>(png_);
  for (int x = 0; x < width_; ++x) {
    // The bytes are laid out as red, green, blue whatever the machine's byte order: 0x00FF8000
    // becomes FF 80 00.
    rgb_[3 * x] = static_cast<char>(row[x] >> 16 & 0xFF);
    rgb_[3 * x + 1] = static_cast<char>(row[x] >> 8 & 0xFF);
    rgb_[3 * x + 2] = static_cast<char>(row[x] & 0xFF);
  }
  if (setjmp(png_jmpbuf(png))) {
    Abandon();
    return false;
  }
  png_write_row(png, reinterpret_cast<png_const_bytep>(rgb_.data()));
  return true;
}

bool PngWriter::Finish() {
  if (!png_) return false;
  auto* png = static_cast<png_structp>(png_);
  if (setjmp(png_jmpbuf(png))) {
    Abandon();
    return false;
  }
  png_write_end(png, static_cast<png_infop>(info_));
  auto* info = static_cast<png_infop>(info_);
  // libpng is done before the output is settled, and the cleared png_ makes a further WriteRow or
  // Finish return false.
  png_destroy_write_struct(&png, &info);
  png_ = info_ = nullptr;
  if (stream_) {
    // Buffered bytes may fail only when flushed, so success is not reported before this.
    if (!stream_->flush()) {
      error_ = "cannot be written";
      return false;
    }
    return true;
  }
  if (!file_.Commit()) {
    error_ = file_.Error();
    return false;
  }
  return true;
}

}  // namespace glyph::art
