/*
 * Converts between UTF-16 text and a named code page through iconv. Encode works character by
 * character and keeps a character's bytes only if they decode back to it; Decode converts the
 * longest run it can, replaces one byte where it is stuck, and goes on. UTF-16 passes through
 * iconv as little-endian bytes, whatever the host's byte order. Converters are opened for each
 * call, so the object holds nothing but the name.
 */
#include "platform/posix/codepage_posix.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "base/utf.h"

namespace glyph::posix {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// One iconv conversion descriptor, closed when it goes.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input; nothing when any of it cannot be converted.
  std::optional<std::string> Convert(std::string_view input) const {
    // Puts the descriptor back in its initial state, so that an earlier conversion that stopped
    // halfway cannot affect this one.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    // Four bytes for each input byte, and 16 to spare: a two-byte UTF-16 unit gets 24. Running out
    // of room would count as a failure.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // Only -1 is a failure. iconv may also report characters it converted irreversibly, which pass
    // here and are left to Encode's check.
    if (iconv(handle_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    // Without input, this writes whatever closing shift sequence a stateful encoding needs.
    if (iconv(handle_, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    output.resize(output.size() - outLeft);
    return output;
  }

  // Converts from the front of input as far as possible; returns the bytes
  // made and sets *used to the input bytes consumed.
  std::string ConvertPrefix(std::string_view input, std::size_t* used) const {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    // The result is not needed: even when iconv stops at an error, it has moved inLeft past what
    // it converted, and that gives *used.
    iconv(handle_, &in, &inLeft, &out, &outLeft);
    *used = input.size() - inLeft;
    output.resize(output.size() - outLeft);
    return output;
  }

 private:
  iconv_t handle_;
};

std::string ToUtf16LeBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

std::u16string FromUtf16LeBytes(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  // An odd byte at the end is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return text;
}

}  // namespace

IconvCodePage::IconvCodePage(std::string name) : name_(std::move(name)) {}

std::string IconvCodePage::Encode(std::u16string_view text, bool* lossless) const {
  if (lossless != nullptr) *lossless = true;
  const Converter encoder(name_, "UTF-16LE");
  const Converter decoder("UTF-16LE", name_);
  std::string result;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf16CharacterAt(text, i).length;
    const std::u16string_view character = text.substr(i, length);
    i += length;
    std::optional<std::string> bytes;
    // If either descriptor failed to open, bytes stays empty and every character becomes "?".
    if (encoder.ok() && decoder.ok()) bytes = encoder.Convert(ToUtf16LeBytes(character));
    // Only a form that reads back as the same character counts.
    const bool exact = bytes && !bytes->empty() && [&] {
      const std::optional<std::string> back = decoder.Convert(*bytes);
      return back && FromUtf16LeBytes(*back) == character;
    }();
    if (exact) {
      result += *bytes;
    } else {
      result += '?';
      if (lossless != nullptr) *lossless = false;
    }
  }
  return result;
}

std::u16string IconvCodePage::Decode(std::string_view bytes) const {
  const Converter decoder("UTF-16LE", name_);
  std::u16string result;
  if (!decoder.ok()) return std::u16string(bytes.size(), kReplacement);
  // Every pass removes at least one byte, so the loop ends. For a good byte, a bad one and a good
  // one, the first pass converts one, the second uses none and replaces the bad byte, and the
  // third converts the last.
  while (!bytes.empty()) {
    std::size_t used = 0;
    result += FromUtf16LeBytes(decoder.ConvertPrefix(bytes, &used));
    bytes.remove_prefix(used);
    if (!bytes.empty() && used == 0) {
      // A byte that starts no character here (or a lead byte at the end).
      result.push_back(kReplacement);
      bytes.remove_prefix(1);
    }
  }
  return result;
}

}  // namespace glyph::posix
