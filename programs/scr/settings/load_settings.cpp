#include <array>
#include <cstdint>
#include <string>

#include "catalog/catalog.h"
#include "scr/settings/number_text.h"
#include "scr/settings/settings.h"

namespace glyph {
namespace {

constexpr std::string_view kKindKeyStem = "\x89\xE6\x91\x9C\x8E\xED\x97\xDE\x5F";  // 画像種類_

// One numeric setting: empty text gives the default; text that is no
// number of the range leaves the setting as it was.
void ReadNumberSetting(std::int16_t& setting, std::string_view key, std::int16_t fallback,
                       const std::u16string& file, const AnsiCodePage& codePage) {
  const std::string text = ReadIniValue(kSectionName, key, file, codePage);
  if (text.empty()) {
    setting = fallback;
    return;
  }
  if (const std::optional<std::int16_t> number = ReadSettingNumber(text)) setting = *number;
}

void ReadFolderSetting(SaverState& state, HostServices& host, const std::u16string& file) {
  const std::string value = ReadIniValue(kSectionName, kKeyImageFolder, file, host.codePage);
  state.imageFolder = value.empty() ? std::u16string() : DecodeFolderValue(host.codePage, value);
  if (state.imageFolder.empty()) return;
  if (FolderExists(host.files, state.imageFolder)) {
    ScanFolder(state, host.files, state.imageFolder);
  } else {
    state.imageFolder.clear();
  }
}

}  // namespace

std::u16string SettingsFilePath(const ProcessInfo& process) {
  return process.ProgramFolder() + u"\\Glyphorama.ini";
}

std::string KindKey(int kind) { return std::string(kKindKeyStem) + std::to_string(kind); }

void LoadSettings(SaverState& state, HostServices& host) {
  const std::u16string file = SettingsFilePath(host.process);
  ReadNumberSetting(state.changeMode, kKeyChangeMode, 0, file, host.codePage);
  ReadNumberSetting(state.fadeCount, kKeyFadeCount, 3, file, host.codePage);
  ReadNumberSetting(state.fadeSpeed, kKeyFadeSpeed, 1, file, host.codePage);
  for (int kind = 0; kind < static_cast<int>(state.kindEnabled.size()); ++kind) {
    ReadNumberSetting(state.kindEnabled[kind], KindKey(kind), 1, file, host.codePage);
  }
  state.pictureCount = 0;
  ReadFolderSetting(state, host, file);
}

}  // namespace glyph
