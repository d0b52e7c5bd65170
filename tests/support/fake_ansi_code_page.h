/*
 * Converts text both ways through one small table, so Encode and Decode agree on a character's
 * bytes; values below 0x80 pass through unchanged.
 */
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage.h"

namespace glyph::testing {

// Code page 932 for ASCII and a handful of characters; anything else has
// no form and becomes "?", as the system's code page would do.
class FakeAnsiCodePage final : public AnsiCodePage {
 public:
  // Needs a non-null `lossless`. A "?" already in the text is ASCII and leaves it true; only a
  // replacement clears it. The loop goes by UTF-16 units, so a surrogate pair gives two "?".
  std::string Encode(std::u16string_view text, bool* lossless) const override {
    *lossless = true;
    std::string out;
    for (const char16_t c : text) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (const auto* entry = Find(c)) {
        out += entry->second;
      } else {
        out.push_back('?');
        *lossless = false;
      }
    }
    return out;
  }
  std::u16string Decode(std::string_view bytes) const override {
    std::u16string out;
    for (std::size_t i = 0; i < bytes.size();) {
      if (static_cast<unsigned char>(bytes[i]) < 0x80) {
        out.push_back(static_cast<char16_t>(bytes[i++]));
        continue;
      }
      bool found = false;
      // Whole forms are matched, so the second byte of 95 5C is consumed with the first and not
      // read as ASCII. A first byte cut off at the end matches nothing and becomes U+FFFD.
      for (const auto& [c, form] : Table()) {
        if (bytes.substr(i, form.size()) == form) {
          out.push_back(c);
          i += form.size();
          found = true;
          break;
        }
      }
      if (!found) {
        out.push_back(u'\xFFFD');
        ++i;
      }
    }
    return out;
  }

 private:
  using Entry = std::pair<char16_t, std::string>;
  static const std::vector<Entry>& Table() {
    static const std::vector<Entry> table = {
        {u'画', "\x89\xE6"}, {u'像', "\x91\x9C"}, {u'の', "\x82\xCC"}, {u'表', "\x95\x5C"},
        {u'写', "\x8E\xCA"}, {u'真', "\x90\x5E"}, {u'ﾌ', "\xCC"},      {u'ア', "\x83\x41"},
    };
    return table;
  }
  static const Entry* Find(char16_t c) {
    for (const Entry& entry : Table()) {
      if (entry.first == c) return &entry;
    }
    return nullptr;
  }
};

}  // namespace glyph::testing
