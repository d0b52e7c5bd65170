#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/memory_surface.h"
#include "catalog/catalogue.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/pictures.h"
#include "saver/saver_settings.h"
#include "scr/dialog/dialog_view.h"

namespace glyph::dialog {

// The behaviour of the settings dialog: what each of its controls does, on a
// view that stands for the window. The platform's window turns input into
// these calls, one at a time from its event loop.
//
// Several of them yield to the event loop (the folder browse after every
// file, a kind switch before its scan, the list fills now and then), so any
// of them may run inside another. Each keeps what it is doing in its own
// locals and checks, after every yield, that the dialog is still open and
// that nothing newer has taken its place before it touches the view again.
// The services the dialog's behaviour calls, and where it saves.
struct DialogServices {
  FileSystem& files;
  PictureLoader& pictures;
  const AnsiCodePage& codePage;
  std::u16string settingsFile;
};

class DialogController {
 public:
  // settings and catalogue are the program's, as read at start-up; the
  // dialog changes them as the user does.
  DialogController(SaverSettings& settings, Catalogue& catalogue, DialogServices services,
                   DialogView& view, std::u16string homePage);
  DialogController(const DialogController&) = delete;
  DialogController& operator=(const DialogController&) = delete;

  // Fills the controls from the settings and the catalogue and takes the
  // pointer position (the origin of the opening and closing animations).
  void Load();

  // "ﾌｫﾙﾀﾞ指定...": chooses a folder and lists its pictures with a live count.
  void BrowseFolder();
  // "ｸﾘｱ": empties list, folder and count.
  void ClearList();
  // The check mark or caption of kind k, any mouse button.
  void ToggleKind(int kind);
  // The mark or caption of showing option i (0 sequential, 1 random).
  void ChooseOrder(int option);
  // A bar's value changed (arrow, track, thumb released).
  void BarChanged(Bar bar);
  // An entry of the list was chosen.
  void Preview();
  // The four command buttons, by index.
  void Command(int index);
  // Writes every setting to the settings file.
  void SaveSettings();
  // The web-address label.
  void OpenHomePage();
  // "ｷｬﾝｾﾙ" or the close box: closes without writing.
  void RequestClose();
  // The window went away by other means; nothing touches the view after it.
  void WindowGone() { closed_ = true; }

  bool Closed() const { return closed_; }
  // The pointer position taken at the load, in screen pixels (the origin
  // when the pointer could not be read).
  ScreenPoint AnimationOrigin() const { return animationOrigin_; }
  const std::u16string& HomePage() const { return homePage_; }

 private:
  // Lists the catalogue's pictures; when `yielding`, yields now and then
  // and gives up if the list was replaced or the dialog closed meanwhile.
  void ListCatalogue(bool yielding);
  // Replaces the list and the count with the names, unless abandoned.
  void ShowNames(const std::vector<std::u16string>& names);
  void ReplaceList(const std::vector<std::u16string>& names);
  bool StillCurrent(unsigned browse) const;

  SaverSettings& settings_;
  Catalogue& catalogue_;
  DialogServices host_;
  DialogView& view_;
  ScreenPoint animationOrigin_;
  std::u16string homePage_;
  bool closed_ = false;
  // Bumped by every browse that starts collecting and by "ｸﾘｱ": an older
  // browse that finds it changed ends without touching the dialog.
  unsigned browseGeneration_ = 0;
  // Bumped whenever the list is cleared or refilled: a fill that yields and
  // finds it changed has been overtaken and gives up.
  unsigned listVersion_ = 0;
  // What the preview holds: the last picture that loaded (45 x 41 black
  // before any) and its natural size.
  MemorySurface previewPicture_;
  PictureSize previewSize_;
  MemorySurface thumbnail_;
};

// How many names the list fills resolve between two yields.
inline constexpr int kNamesPerYield = 256;

}  // namespace glyph::dialog
