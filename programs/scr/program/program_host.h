#pragma once
#include <windows.h>

#include <memory>

#include "scr/startup/startup_host.h"
#include "platform/services.h"
#include "scr/win32/preview_window.h"
#include "scr/win32/saver_window.h"

namespace glyph::win32 {

// The start-up's platform steps on Windows, and the windows they open.
class ProgramHost final : public StartupHost {
 public:
  ProgramHost(HINSTANCE instance, HostServices& services);

  std::u16string ArgumentText() override;
  bool TopLevelWindowExists(std::u16string_view caption) override;
  void LoadSettings(SaverSettings& settings, Catalogue& catalogue) override;
  void ShowMessage(std::u16string_view text, std::u16string_view caption) override;
  void HideCursor() override;
  bool StartPreview(std::int32_t hostWindow) override;
  void RunSettingsDialog(SaverSettings& settings, Catalogue& catalogue) override;
  bool LoadSaver(const SaverSettings& settings, Catalogue& catalogue,
                 const SaverOptions& options) override;
  void ShowSaver() override;

  // Runs the windows' messages until the last window is gone.
  void RunMessageLoop();

 private:
  HINSTANCE instance_;
  HostServices& services_;
  std::unique_ptr<PreviewWindow> preview_;
  std::unique_ptr<SaverWindow> saver_;
};

}  // namespace glyph::win32
