/*
 * Fills the settings from the INI file and the catalogue from the stored folder. The numbers are
 * read first because the folder scan takes the kind switches, which must already hold their loaded
 * values.
 */
#include <array>
#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "scr/settings/number_text.h"
#include "scr/settings/settings.h"

namespace glyph {
namespace {

// Escaped bytes keep the key independent of the encoding the source is compiled in.
constexpr std::string_view kKindKeyStem = "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F";  // 画像種類_

// One numeric setting: empty text gives the default; text that is no
// number of the range leaves the setting as it was.
void ReadNumberSetting(std::int16_t& setting, std::string_view key, std::int16_t fallback,
                       const std::u16string& file, const AnsiCodePage& codePage) {
  // ReadIniValue also returns empty text when the key is absent or the read fails, so those cases
  // take the default too.
  const std::string text = ReadIniValue(kSectionName, key, file, codePage);
  if (text.empty()) {
    setting = fallback;
    return;
  }
  // "2.7" sets 2, while "40000" or "abc" keeps the value the caller passed in.
  if (const std::optional<std::int16_t> number = ReadSettingNumber(text)) setting = *number;
}

void ReadFolderSetting(SaverSettings& settings, Catalogue& catalogue, FileSystem& files,
                       const AnsiCodePage& codePage, const std::u16string& file) {
  const std::string value = ReadIniValue(kSectionName, kKeyImageFolder, file, codePage);
  settings.imageFolder = value.empty() ? std::u16string() : DecodeFolderValue(codePage, value);
  if (settings.imageFolder.empty()) return;
  if (FolderExists(files, settings.imageFolder)) {
    ScanFolder(catalogue, files, settings.imageFolder, settings.kindEnabled);
  } else {
    // A folder that does not exist is forgotten in memory only; the file is not changed here.
    settings.imageFolder.clear();
  }
}

}  // namespace

std::u16string SettingsFilePath(const ProcessInfo& process) {
  return process.ProgramFolder() + u"\\Glyphorama.ini";
}

std::string KindKey(int kindIndex) {
  return std::string(kKindKeyStem) + std::to_string(kindIndex);
}

void LoadSettings(SaverSettings& settings, Catalogue& catalogue, FileSystem& files,
                  const AnsiCodePage& codePage, const std::u16string& file) {
  ReadNumberSetting(settings.changeMode, kKeyChangeMode, 0, file, codePage);
  ReadNumberSetting(settings.fadeCount, kKeyFadeCount, 3, file, codePage);
  ReadNumberSetting(settings.fadeSpeed, kKeyFadeSpeed, 1, file, codePage);
  for (const PictureKindEntry& kind : kPictureKinds) {
    ReadNumberSetting(settings.kindEnabled[static_cast<std::size_t>(kind.index)],
                      KindKey(kind.index), 1, file, codePage);
  }
  // Cleared even when no folder follows, so pictures of an earlier load cannot remain.
  catalogue.Clear();
  ReadFolderSetting(settings, catalogue, files, codePage, file);
}

}  // namespace glyph
