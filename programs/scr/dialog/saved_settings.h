#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/picture_kinds.h"
#include "platform/codepage.h"

namespace glyph::dialog {

// What the dialog writes when the user presses "設定": the showing mode and
// kinds from the settings, the count, speed and folder from its controls.
struct SavedValues {
  std::int16_t changeMode = 0;
  int fadeCount = 0;
  int fadeSpeed = 0;
  std::u16string folder;
  KindSwitches kindEnabled{};
};

// One key of the settings file with its value, both as the file's bytes.
struct SavedEntry {
  std::string key;
  std::string value;
  bool operator==(const SavedEntry&) const = default;
};

// The eight keys in the order they are written: showing mode, fade count,
// fade speed, folder (also when empty), then the four kinds. Numbers are in
// the file's number text (a blank before zero or a positive number).
std::vector<SavedEntry> SavedEntries(const SavedValues& values, const AnsiCodePage& codePage);

// Writes every entry to the settings file, one key at a time; a write that
// fails does not stop the ones after it. Returns whether all succeeded.
bool WriteSavedEntries(const std::vector<SavedEntry>& entries, const std::u16string& file,
                       const AnsiCodePage& codePage);

}  // namespace glyph::dialog
