#pragma once
#include <string>
#include <string_view>

#include "catalog/catalogue.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/process.h"
#include "saver/saver_settings.h"

namespace glyph {

// The settings file of the program: "Glyphorama.ini" in its folder.
std::u16string SettingsFilePath(const ProcessInfo& process);

// The section and key names, as the exact code page 932 bytes of the file.
inline constexpr std::string_view kSectionName = "Section";
inline constexpr std::string_view kKeyChangeMode = "\x89\xE6\x91\x9C\xC1\xAA\xDD\xBC\xDE";
inline constexpr std::string_view kKeyFadeCount =
    "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x89\xF1\x90\x94";
inline constexpr std::string_view kKeyFadeSpeed =
    "\xCC\xAA\xB0\xC4\xDE\xB2\xDD\xB1\xB3\xC4\x91\xAC\x82\xB3";
inline constexpr std::string_view kKeyImageFolder = "\x89\xE6\x91\x9C\x82\xCC\xCC\xAB\xD9\xC0\xDE";
// "画像種類_" followed by the digit of the kind's index.
std::string KindKey(int kindIndex);

// The number text of the settings file: one blank before a number that is
// zero or positive, a minus sign before a negative one.
std::string NumberText(long value);

// One key's value (raw bytes of the file), or empty when the file, section or
// key is missing. Values of up to kMaxProfileValueBytes (128 KiB) arrive
// whole, so that no folder path is cut. A file saved as Unicode (with a
// UTF-8 or UTF-16 byte order mark) reads alike: names and values pass
// through the code page, and a value it cannot hold arrives in the marked
// UTF-8 form of DecodeFolderValue.
std::string ReadIniValue(std::string_view section, std::string_view key,
                         const std::u16string& file, const AnsiCodePage& codePage);
// Stores one key's value, in the file's own encoding. Returns false, leaving
// the old file whole, when the file cannot be written.
bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   const std::u16string& file, const AnsiCodePage& codePage);

// The folder value as stored in the file, and back: the system's code page,
// with characters it cannot hold kept so that they read back whole.
std::string EncodeFolderValue(const AnsiCodePage& codePage, std::u16string_view folder);
std::u16string DecodeFolderValue(const AnsiCodePage& codePage, std::string_view value);

// Reads every setting of the settings file into settings, then tests the
// folder and scans it into the catalogue (a folder that cannot be listed is
// forgotten).
void LoadSettings(SaverSettings& settings, Catalogue& catalogue, FileSystem& files,
                  const AnsiCodePage& codePage, const std::u16string& file);

}  // namespace glyph
