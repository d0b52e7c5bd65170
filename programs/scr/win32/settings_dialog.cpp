/*
 * Opens the settings dialog on the caller's settings and catalogue and runs it modally; if it
 * cannot open, the call returns at once.
 */
#include "scr/win32/settings_dialog.h"

#include <windows.h>

#include <utility>

#include "scr/win32/dialog_window.h"

namespace glyph::win32 {

void ShowSettingsDialog(SaverSettings& settings, Catalogue& catalogue,
                        dialog::DialogServices services) {
  DialogWindow dialog(settings, catalogue, std::move(services), GetModuleHandleW(nullptr));
  if (dialog.Open()) dialog.RunModal();
}

}  // namespace glyph::win32
