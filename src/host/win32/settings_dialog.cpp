// Placeholder: the dialog window is being built and replaces this file.
#include "host/win32/settings_dialog.h"

namespace glyph::win32 {

void ShowSettingsDialog(SaverState&, HostServices&) {}

}  // namespace glyph::win32
