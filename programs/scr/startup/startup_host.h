#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/catalogue.h"
#include "saver/saver_settings.h"

namespace glyph {

// How the saver treats the mouse: started without arguments it ignores
// every move (only keys and buttons end it).
struct SaverOptions {
  bool mouseMovesEnd = true;
};

// What the start-up needs of the platform: each step of the mode dispatch
// that touches windows, files or the user. The platform's entry point
// provides one; the tests a recording fake.
class StartupHost {
 public:
  virtual ~StartupHost() = default;

  // The command line without the program's name; empty when none.
  virtual std::u16string ArgumentText() = 0;
  // Whether a top-level window with exactly this caption exists, letter
  // case ignored.
  virtual bool TopLevelWindowExists(std::u16string_view caption) = 0;
  // Reads every setting and scans the picture folder into the catalogue.
  virtual void LoadSettings(SaverSettings& settings, Catalogue& catalogue) = 0;
  // A message box with an OK button only and no icon; returns once it has
  // been dismissed.
  virtual void ShowMessage(std::u16string_view text, std::u16string_view caption) = 0;
  // Hides the mouse cursor for the rest of the program.
  virtual void HideCursor() = 0;

  // Puts the preview into the host window. False when the handle names no
  // window: nothing is then left open.
  virtual bool StartPreview(std::int32_t hostWindow) = 0;
  // Shows the settings dialog modally; returns when it has closed.
  virtual void RunSettingsDialog(SaverSettings& settings, Catalogue& catalogue) = 0;
  // Creates the saver window, still hidden, and prints the art of the first
  // picture that can be loaded (the catalogue's showing order is built).
  // False when no picture of the catalogue can be loaded: nothing is then
  // left open. Both stay the caller's and outlive the saver.
  virtual bool LoadSaver(const SaverSettings& settings, Catalogue& catalogue,
                         const SaverOptions& options) = 0;
  // Shows the loaded saver window and starts its cycle.
  virtual void ShowSaver() = 0;
};

}  // namespace glyph
