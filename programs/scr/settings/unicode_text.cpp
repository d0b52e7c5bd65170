/*
 * Lets the profile code work on UTF-8 text while a marked file holds UTF-8 or UTF-16. The reader
 * is a stream buffer that converts the file behind it chunk by chunk, and the writer converts such
 * text back. Both hold over what a chunk leaves unfinished: the reader a split unit or a high
 * surrogate, the writer an incomplete sequence. Finish() must follow the last write, because until
 * then the writer may still hold text back.
 */
#include "scr/settings/unicode_text.h"

#include "base/utf.h"

namespace glyph {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr char16_t kReplacement = 0xFFFD;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The length of the sequence a byte begins; 0 for a byte that begins none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and bytes above 0xF4 only code points beyond
  // U+10FFFF, so both fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether a byte may follow the lead at this place of its sequence. The
// second byte rules out overlong forms and code points beyond U+10FFFF;
// surrogates (lead ED) are let through on purpose.
bool FitsSequence(unsigned char lead, std::size_t place, unsigned char byte) {
  if (place == 1 && lead == 0xE0) return byte >= 0xA0 && byte <= 0xBF;
  if (place == 1 && lead == 0xF0) return byte >= 0x90 && byte <= 0xBF;
  if (place == 1 && lead == 0xF4) return byte >= 0x80 && byte <= 0x8F;
  return (byte & 0xC0) == 0x80;
}

}  // namespace

TextEncoding TextEncodingOf(std::string_view start) {
  if (start.substr(0, kUtf8Mark.size()) == kUtf8Mark) return TextEncoding::kUtf8;
  if (start.substr(0, kUtf16LeMark.size()) == kUtf16LeMark) return TextEncoding::kUtf16Le;
  if (start.substr(0, kUtf16BeMark.size()) == kUtf16BeMark) return TextEncoding::kUtf16Be;
  return TextEncoding::kCodePage;
}

std::string_view TextEncodingMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8: return kUtf8Mark;
    case TextEncoding::kUtf16Le: return kUtf16LeMark;
    case TextEncoding::kUtf16Be: return kUtf16BeMark;
    case TextEncoding::kCodePage: break;
  }
  return {};
}

// The file buffer is held by reference and must outlive the reader. The seek places it just after
// the mark.
UnicodeTextReader::UnicodeTextReader(std::streambuf& file, TextEncoding encoding)
    : file_(file), encoding_(encoding), raw_(kChunkBytes) {
  seekpos(0, std::ios_base::in);
}

// Needs an even count, as bytes are taken in pairs. A high surrogate at the end stays in
// highSurrogate_ for the next call, so a pair split between two chunks is still joined.
void UnicodeTextReader::ConvertUnits(const char* bytes, std::size_t count) {
  const bool littleEndian = encoding_ == TextEncoding::kUtf16Le;
  for (std::size_t i = 0; i < count; i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    const char16_t unit = littleEndian ? static_cast<char16_t>(first | second << 8)
                                       : static_cast<char16_t>(first << 8 | second);
    if (highSurrogate_ && IsLowSurrogate(unit)) {
      AppendUtf8(JoinSurrogates(*highSurrogate_, unit), text_);
      highSurrogate_.reset();
      continue;
    }
    // The waiting surrogate got no low half; it is written alone, before the current unit, to keep
    // the order.
    if (highSurrogate_) AppendUtf8(*highSurrogate_, text_);
    highSurrogate_.reset();
    if (IsHighSurrogate(unit)) {
      highSurrogate_ = unit;
    } else {
      AppendUtf8(unit, text_);
    }
  }
}

bool UnicodeTextReader::Refill() {
  text_.clear();
  // One read may give no text, such as a single byte or only a high surrogate. Returning then
  // would look like the end of the file, so the loop reads on.
  while (text_.empty() && !atEnd_) {
    std::size_t count = 0;
    // The byte left over last time goes first, which keeps the units aligned.
    if (carry_) raw_[count++] = *carry_;
    carry_.reset();
    const std::streamsize got =
        file_.sgetn(raw_.data() + count, static_cast<std::streamsize>(raw_.size() - count));
    if (got > 0) count += static_cast<std::size_t>(got);
    if (got <= 0) atEnd_ = true;
    if (encoding_ == TextEncoding::kUtf8) {
      text_.assign(raw_.data(), count);
      continue;
    }
    // Rounds down to whole units: of 5 bytes, 4 are converted and the fifth is carried.
    const std::size_t whole = count & ~std::size_t{1};
    ConvertUnits(raw_.data(), whole);
    if (whole < count) carry_ = raw_[whole];
    // Nothing can complete the leftovers now. A waiting surrogate still belongs to the text, while
    // a single byte is kept apart from it.
    if (atEnd_) {
      if (highSurrogate_) AppendUtf8(*highSurrogate_, text_);
      highSurrogate_.reset();
      oddByte_ = carry_;
      carry_.reset();
    }
  }
  // Set only once text_ is complete, because changing the string can move its storage.
  setg(text_.data(), text_.data(), text_.data() + text_.size());
  return !text_.empty();
}

UnicodeTextReader::int_type UnicodeTextReader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!Refill()) return traits_type::eof();
  return traits_type::to_int_type(*gptr());
}

UnicodeTextReader::pos_type UnicodeTextReader::seekpos(pos_type position,
                                                       std::ios_base::openmode which) {
  const pos_type failed(off_type(-1));
  // Offsets in the converted text do not map to file offsets, so only the start can be sought.
  if (position != pos_type(0) || (which & std::ios_base::in) == 0) return failed;
  const auto markSize = static_cast<off_type>(TextEncodingMark(encoding_).size());
  if (file_.pubseekpos(markSize, std::ios_base::in) != pos_type(markSize)) return failed;
  // State from the earlier pass would otherwise leak into the next; RewriteProfile scans its input
  // and then reads it again from the start.
  text_.clear();
  setg(text_.data(), text_.data(), text_.data());
  carry_.reset();
  highSurrogate_.reset();
  oddByte_.reset();
  atEnd_ = false;
  return pos_type(0);
}

UnicodeTextReader::pos_type UnicodeTextReader::seekoff(off_type offset,
                                                       std::ios_base::seekdir direction,
                                                       std::ios_base::openmode which) {
  // Asking for the current position fails as well, since that is a seek relative to it.
  if (offset != 0 || direction != std::ios_base::beg) return pos_type(off_type(-1));
  return seekpos(pos_type(0), which);
}

UnicodeTextWriter::UnicodeTextWriter(std::streambuf& file, TextEncoding encoding)
    : file_(file), encoding_(encoding) {}

void UnicodeTextWriter::PutUnit(char16_t unit) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  if (encoding_ == TextEncoding::kUtf16Le) {
    units_.push_back(low);
    units_.push_back(high);
  } else {
    units_.push_back(high);
    units_.push_back(low);
  }
}

// Turns the complete sequences of pending_ into units; with `final`, also a
// sequence cut at the end.
bool UnicodeTextWriter::WriteComplete(bool final) {
  if (encoding_ == TextEncoding::kUtf8) {
    units_ = std::move(pending_);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    pending_.clear();
  } else {
    std::size_t i = 0;
    while (i < pending_.size()) {
      const auto lead = static_cast<unsigned char>(pending_[i]);
      const std::size_t length = SequenceLength(lead);
      // Counts the bytes from i that form a valid beginning of a sequence; it equals length when
      // the sequence is complete.
      std::size_t fitting = length == 0 ? 0 : 1;
      while (fitting > 0 && fitting < length && i + fitting < pending_.size() &&
             FitsSequence(lead, fitting, static_cast<unsigned char>(pending_[i + fitting]))) {
        ++fitting;
      }
      // More bytes may still come: E2 82 waits here for the AC that completes U+20AC.
      if (fitting > 0 && fitting < length && i + fitting == pending_.size() && !final) break;
      if (fitting == 0 || fitting < length) {
        PutUnit(kReplacement);
        // Only one byte is given up, so the next is looked at afresh: E2 41 becomes U+FFFD and
        // "A".
        ++i;
        continue;
      }
      // The mask keeps the lead's payload bits, 0x1F, 0x0F or 0x07 for two, three or four bytes.
      // E2 82 AC gives 2, then 0x82, then 0x20AC.
      char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (std::size_t k = 1; k < length; ++k) {
        c = c << 6 | (static_cast<unsigned char>(pending_[i + k]) & 0x3F);
      }
      // U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00.
      if (c >= 0x10000) {
        PutUnit(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        PutUnit(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
      } else {
        // A lone surrogate in its three-byte form comes out here as the same single unit.
        PutUnit(static_cast<char16_t>(c));
      }
      i += length;
    }
    pending_.erase(0, i);
  }
  const auto size = static_cast<std::streamsize>(units_.size());
  // The failure sticks: after one short write, each later call reports false, even if the file
  // accepts its bytes.
  if (size > 0 && file_.sputn(units_.data(), size) != size) failed_ = true;
  units_.clear();
  return !failed_;
}

UnicodeTextWriter::int_type UnicodeTextWriter::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize UnicodeTextWriter::xsputn(const char* bytes, std::streamsize count) {
  // Accepted bytes may wait here until a chunk is full, so a full count does not mean that they
  // reached the file.
  pending_.append(bytes, static_cast<std::size_t>(count));
  if (pending_.size() < kChunkBytes) return count;
  return WriteComplete(false) ? count : 0;
}

int UnicodeTextWriter::sync() {
  // A cut sequence stays pending, since a flush may fall in the middle of a character.
  if (!WriteComplete(false)) return -1;
  return file_.pubsync();
}

bool UnicodeTextWriter::Finish() {
  // Bytes written after this would no longer join a sequence that was cut here, so it has to be
  // the last call.
  return WriteComplete(true) && file_.pubsync() == 0;
}

}  // namespace glyph
