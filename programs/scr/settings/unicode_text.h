#pragma once
#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// How a settings file stores its text, told by its byte order mark. A file
// without one is in the code page, as the profile service has always kept it.
enum class TextEncoding {
  kCodePage,
  kUtf8,
  kUtf16Le,
  kUtf16Be,
};

// The encoding of a file that starts with these bytes (its first three, or
// all of a shorter file).
TextEncoding TextEncodingOf(std::string_view start);
// The byte order mark that begins a file of the encoding; empty for the code
// page.
std::string_view TextEncodingMark(TextEncoding encoding);

// The text of a Unicode file after its mark, read as UTF-8. UTF-16 is
// converted as it is read; a lone surrogate keeps a three-byte form of its
// own (as in WTF-8), so that writing the text back gives the same units. An
// odd last byte of a UTF-16 file is no character: it is not part of the
// text, and oddByte() holds it once the end was read. Seeking to the start
// goes back to just after the mark; no other seek is offered.
class UnicodeTextReader final : public std::streambuf {
 public:
  UnicodeTextReader(std::streambuf& file, TextEncoding encoding);

  std::optional<char> oddByte() const { return oddByte_; }

 protected:
  int_type underflow() override;
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
  pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                   std::ios_base::openmode which) override;

 private:
  bool Refill();
  void ConvertUnits(const char* bytes, std::size_t count);

  std::streambuf& file_;
  TextEncoding encoding_;
  std::vector<char> raw_;
  std::string text_;
  std::optional<char> carry_;          // first byte of a unit cut by the chunk
  std::optional<char16_t> highSurrogate_;  // waiting for its low half
  std::optional<char> oddByte_;
  bool atEnd_ = false;
};

// Writes UTF-8 text (as UnicodeTextReader gives it) to a file in the
// encoding; the caller writes the mark. Bytes that form no character become
// U+FFFD. Finish() writes a sequence left cut at the end; false when the file
// failed.
class UnicodeTextWriter final : public std::streambuf {
 public:
  UnicodeTextWriter(std::streambuf& file, TextEncoding encoding);

  bool Finish();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool WriteComplete(bool final);
  void PutUnit(char16_t unit);

  std::streambuf& file_;
  TextEncoding encoding_;
  std::string pending_;
  std::string units_;
  bool failed_ = false;
};

}  // namespace glyph
