/*
 * Converts between UTF-16 and a code page's bytes in two passes: a first call without a buffer
 * returns the size, and a second fills a string of exactly that size.
 */
#include "platform/win32/codepage_win32.h"

#include <windows.h>

#include <climits>

namespace glyph::win32 {
namespace {

// CP_ACP only points at the system's setting, so GetACP must say whether that is UTF-8.
bool IsUtf8(unsigned int codePage) {
  return codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
}

}  // namespace

std::string Win32CodePage::Encode(std::u16string_view text, bool* lossless) const {
  if (lossless != nullptr) *lossless = true;
  if (text.empty()) return {};
  // Lengths are passed as int, and a UTF-16 unit takes up to three bytes in UTF-8, so a quarter of
  // INT_MAX leaves room for the result.
  if (text.size() > INT_MAX / 4) {
    if (lossless != nullptr) *lossless = false;
    return {};
  }
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  // UTF-8 takes neither the flag nor the default-character report.
  const bool utf8 = IsUtf8(codePage_);
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int size = WideCharToMultiByte(codePage_, flags, wide, length, nullptr, 0, nullptr,
                                       usedDefaultOut);
  if (size <= 0) {
    if (lossless != nullptr) *lossless = false;
    return {};
  }
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(codePage_, flags, wide, length, bytes.data(), size, nullptr, usedDefaultOut);
  // A lone 0xD800 is encoded as U+FFFD, so it decodes to a different text and counts as lost.
  if (lossless != nullptr) {
    // For UTF-8 only an unpaired surrogate is lost; the round trip shows it.
    *lossless = utf8 ? Decode(bytes) == text : usedDefault == FALSE;
  }
  return bytes;
}

std::u16string Win32CodePage::Decode(std::string_view bytes) const {
  if (bytes.empty() || bytes.size() > INT_MAX) return {};
  const int length = static_cast<int>(bytes.size());
  // With no flags, invalid bytes are replaced instead of failing the call.
  const int size = MultiByteToWideChar(codePage_, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::u16string text(static_cast<std::size_t>(size), u'\0');
  MultiByteToWideChar(codePage_, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(text.data()),
                      size);
  return text;
}

}  // namespace glyph::win32
