/*
 * Carries out the start-up steps with Win32 calls and the shared services, and owns the preview
 * and saver windows. Each window object is stored only after its start or load has succeeded, so a
 * non-null pointer means a usable window. The message loop runs on the calling thread and hands
 * the preview its window-less timer messages.
 */
#include "scr/program/program_host.h"

#include "scr/win32/settings_dialog.h"
#include "scr/win32/window_routing.h"
#include "scr/settings/settings.h"

namespace glyph::win32 {

ProgramHost::ProgramHost(HINSTANCE instance, HostServices& services)
    : instance_(instance), services_(services) {}

std::u16string ProgramHost::ArgumentText() { return services_.process.ArgumentText(); }

bool ProgramHost::TopLevelWindowExists(std::u16string_view caption) {
  // FindWindowW compares the whole caption, ignoring letter case.
  const std::u16string text(caption);
  return FindWindowW(nullptr, Wide(text)) != nullptr;
}

void ProgramHost::LoadSettings(SaverSettings& settings, Catalogue& catalogue) {
  // The qualifier is needed: the plain name would find this member instead of the free function.
  glyph::LoadSettings(settings, catalogue, services_.files, services_.codePage,
                      SettingsFilePath(services_.process));
}

void ProgramHost::ShowMessage(std::u16string_view text, std::u16string_view caption) {
  const std::u16string message(text), title(caption);
  MessageBoxW(nullptr, Wide(message), Wide(title), MB_OK);
}

void ProgramHost::HideCursor() { ShowCursor(FALSE); }

bool ProgramHost::StartPreview(std::int32_t hostWindow) {
  // A handle keeps its 32 significant bits; the upper half is their sign.
  HWND host = reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow));
  auto preview = std::make_unique<PreviewWindow>(instance_);
  // On failure the local pointer destroys the new window and preview_ stays as it was.
  if (!preview->Start(host)) return false;
  preview_ = std::move(preview);
  return true;
}

void ProgramHost::RunSettingsDialog(SaverSettings& settings, Catalogue& catalogue) {
  ShowSettingsDialog(settings, catalogue,
                     dialog::DialogServices{services_.files, services_.pictures,
                                            services_.codePage,
                                            SettingsFilePath(services_.process)});
}

bool ProgramHost::LoadSaver(const SaverSettings& settings, Catalogue& catalogue,
                            const SaverOptions& options) {
  auto saver = std::make_unique<SaverWindow>(instance_, settings, catalogue, services_.text,
                                             services_.pictures, services_.random, options);
  if (!saver->Load()) return false;
  saver_ = std::move(saver);
  return true;
}

void ProgramHost::ShowSaver() {
  // Does nothing unless LoadSaver succeeded before.
  if (saver_) saver_->Show();
}

void ProgramHost::RunMessageLoop() {
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A timer set without a window posts messages with a null hwnd, which DispatchMessageW could
    // not route to a window procedure.
    if (!message.hwnd && message.message == WM_TIMER && preview_) {
      preview_->OnThreadTimer(message.wParam);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace glyph::win32
