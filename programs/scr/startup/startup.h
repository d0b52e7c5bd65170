#pragma once
#include "catalog/catalogue.h"
#include "saver/saver_settings.h"
#include "scr/startup/startup_host.h"
#include "base/random.h"

namespace glyph {

// What the program does once Main has returned.
enum class StartOutcome {
  kEnd,        // nothing is open: the program ends now
  kRunWindows  // a window is open: run its events until the last one is gone
};

// The program's entry procedure: refuses a second instance, reads the mode
// letter and starts the preview, the settings dialog or the saver.
//
//   empty or "?S"   settings read; the saver (moves ignored when empty,
//                   cursor hidden for "S"); the message when no picture
//   "?C"            settings read; the dialog, modally; then the end
//   "?P" handle     the preview in that window; no settings read
//   anything else   settings read; the end, silently
//
// settings and catalogue are filled here and must outlive the windows that
// Main leaves open.
StartOutcome Main(SaverSettings& settings, Catalogue& catalogue, StartupHost& host,
                  RandomSource& random);

}  // namespace glyph
