// Entry point of Glyphorama.scr: makes the platform services, the settings
// and the catalogue, runs the start-up and then the windows' messages.
#include <windows.h>

#include "catalog/catalogue.h"
#include "saver/saver_settings.h"
#include "scr/startup/command_line.h"
#include "scr/startup/startup.h"
#include "scr/win32/dpi_awareness.h"
#include "base/clock_random.h"
#include "platform/services.h"
#include "platform/win32/codepage_win32.h"
#include "platform/win32/gdi_text.h"
#include "scr/program/program_host.h"
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_pictures.h"
#include "platform/win32/win32_process.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  glyph::win32::Win32ProcessInfo process;
  // The saver and the preview draw in the screen's real pixels; the
  // dialog's design is in pixels, and the system scales it. Declared before
  // anything measures the screen or sizes a font.
  if (glyph::DrawsSaverOrPreview(process.ArgumentText())) {
    glyph::win32::DeclarePerMonitorDpiAwareness(glyph::win32::SystemDpiAwarenessCalls());
  }
  glyph::win32::Win32FileSystem files;
  glyph::win32::GdiTextService text;
  glyph::win32::Win32PictureLoader pictures;
  glyph::ClockRandom random;
  glyph::win32::Win32CodePage codePage;
  glyph::HostServices services{files, text, pictures, random, codePage, process};

  glyph::SaverSettings settings;
  glyph::Catalogue catalogue;
  glyph::win32::ProgramHost host(instance, services);
  if (glyph::Main(settings, catalogue, host, random) == glyph::StartOutcome::kRunWindows) {
    host.RunMessageLoop();
  }
  return 0;
}
