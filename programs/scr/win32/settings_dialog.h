#pragma once
#include "scr/startup/saver_state.h"
#include "platform/services.h"

namespace glyph::win32 {

// Shows the settings dialog modally and returns when it has closed.
void ShowSettingsDialog(SaverState& state, HostServices& host);

}  // namespace glyph::win32
