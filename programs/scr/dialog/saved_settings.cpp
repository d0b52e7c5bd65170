/*
 * Turns the dialog's values into key and text pairs first, then writes them in that order, so the
 * entries can be examined without a file.
 */
#include "scr/dialog/saved_settings.h"

#include "scr/settings/settings.h"

namespace glyph::dialog {

std::vector<SavedEntry> SavedEntries(const SavedValues& values, const AnsiCodePage& codePage) {
  std::vector<SavedEntry> entries;
  entries.push_back({std::string(kKeyChangeMode), NumberText(values.changeMode)});
  entries.push_back({std::string(kKeyFadeCount), NumberText(values.fadeCount)});
  entries.push_back({std::string(kKeyFadeSpeed), NumberText(values.fadeSpeed)});
  entries.push_back({std::string(kKeyImageFolder), EncodeFolderValue(codePage, values.folder)});
  for (const PictureKindEntry& kind : kPictureKinds) {
    // Key and value both use kind.index, not the table position, so they stay matched if the table
    // is reordered.
    entries.push_back({KindKey(kind.index),
                       NumberText(values.kindEnabled[static_cast<std::size_t>(kind.index)])});
  }
  return entries;
}

bool WriteSavedEntries(const std::vector<SavedEntry>& entries, const std::u16string& file,
                       const AnsiCodePage& codePage) {
  bool all = true;
  for (const SavedEntry& entry : entries) {
    // The write stands before && all; the other way round, one failure would skip the remaining
    // writes.
    all = WriteIniValue(kSectionName, entry.key, entry.value, file, codePage) && all;
  }
  return all;
}

}  // namespace glyph::dialog
