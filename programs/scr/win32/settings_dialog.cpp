#include "scr/win32/settings_dialog.h"

#include <windows.h>

#include "scr/win32/dialog_window.h"

namespace glyph::win32 {

void ShowSettingsDialog(SaverState& state, HostServices& host) {
  DialogWindow dialog(state, host, GetModuleHandleW(nullptr));
  if (dialog.Open()) dialog.RunModal();
}

}  // namespace glyph::win32
