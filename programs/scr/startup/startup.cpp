#include "scr/startup/startup.h"

#include "scr/startup/app_texts.h"
#include "scr/startup/command_line.h"

namespace glyph {
namespace {

bool AnotherInstanceIsOpen(StartupHost& host) {
  // Both questions are asked, whatever the first answers.
  const bool saverOpen = host.TopLevelWindowExists(kSaverCaption);
  const bool dialogOpen = host.TopLevelWindowExists(kDialogCaption);
  return saverOpen || dialogOpen;
}

StartOutcome ShowNoPicture(StartupHost& host) {
  host.ShowMessage(kNoPictureMessage, kProgramTitle);
  return StartOutcome::kEnd;
}

StartOutcome StartSaver(const SaverSettings& settings, Catalogue& catalogue, StartupHost& host,
                        RandomSource& random, bool withoutArguments) {
  if (catalogue.Empty()) return ShowNoPicture(host);
  catalogue.BuildShowOrder(settings.changeMode, random);
  // The first picture is converted before the cursor goes, so that a
  // catalogue of which nothing loads ends like an empty one: with the
  // message and the cursor still visible.
  if (!host.LoadSaver(settings, catalogue, SaverOptions{.mouseMovesEnd = !withoutArguments})) {
    return ShowNoPicture(host);
  }
  if (!withoutArguments) host.HideCursor();
  host.ShowSaver();
  return StartOutcome::kRunWindows;
}

}  // namespace

StartOutcome Main(SaverSettings& settings, Catalogue& catalogue, StartupHost& host,
                  RandomSource& random) {
  if (AnotherInstanceIsOpen(host)) return StartOutcome::kEnd;

  const std::u16string arguments = host.ArgumentText();
  const char16_t mode = ModeLetter(arguments);

  if (mode == u'P') {
    const std::optional<std::int32_t> hostWindow = PreviewHostHandle(arguments);
    if (!hostWindow || !host.StartPreview(*hostWindow)) return StartOutcome::kEnd;
    return StartOutcome::kRunWindows;
  }

  // Every other start reads the settings and scans the folder first, even
  // one that then ends silently.
  host.LoadSettings(settings, catalogue);

  if (mode == u'C') {
    host.RunSettingsDialog(settings, catalogue);
    return StartOutcome::kEnd;
  }
  if (arguments.empty()) {
    return StartSaver(settings, catalogue, host, random, /*withoutArguments=*/true);
  }
  if (mode == u'S') {
    return StartSaver(settings, catalogue, host, random, /*withoutArguments=*/false);
  }
  return StartOutcome::kEnd;
}

}  // namespace glyph
