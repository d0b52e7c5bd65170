#pragma once
#include "catalog/catalogue.h"
#include "scr/dialog/dialog_controller.h"
#include "saver/saver_settings.h"

namespace glyph::win32 {

// Shows the settings dialog modally and returns when it has closed.
void ShowSettingsDialog(SaverSettings& settings, Catalogue& catalogue,
                        dialog::DialogServices services);

}  // namespace glyph::win32
