#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scr/dialog/marks.h"
#include "base/surface.h"

namespace glyph::dialog {

// The texts of the dialog that its behaviour reads or writes.
enum class TextControl {
  kPictureCount,   // lbl_Kei: number of listed pictures
  kFolderPath,     // Folder_Path: the folder shown
  kPreviewSize,    // lbl_PreSize: size of the previewed picture
  kFadeCountText,  // lbl_Kaisu: value of the fade-count bar
};

enum class Bar { kFadeCount, kFadeSpeed };

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// What the dialog's behaviour needs of its window. The platform implements
// it with real controls; tests implement it in memory.
class DialogView {
 public:
  virtual ~DialogView() = default;

  virtual void SetText(TextControl control, std::u16string_view text) = 0;
  // The caption as it stands now (something outside may have changed it).
  virtual std::u16string Text(TextControl control) const = 0;

  virtual void SetKindMark(int kind, Mark mark) = 0;
  virtual void SetOrderMark(int option, Mark mark) = 0;

  // The picture list keeps itself sorted in the platform's own order.
  virtual void ClearList() = 0;
  virtual void ReplaceList(const std::vector<std::u16string>& names) = 0;
  virtual int ListCount() const = 0;
  // The text of the chosen entry; nothing when none is chosen.
  virtual std::optional<std::u16string> ChosenListEntry() const = 0;

  virtual int BarValue(Bar bar) const = 0;
  virtual void SetBarValue(Bar bar, int value) = 0;

  // Runs pending input and painting. Any handler of the dialog may run in
  // here, closing the dialog included.
  virtual void YieldToEventLoop() = 0;

  // The folder browser, opening at `current`. Nothing when the user cancels
  // or chooses something that is not a file-system folder.
  virtual std::optional<std::u16string> ChooseFolder(std::u16string_view current) = 0;
  // A message box with an OK button only; returns when it is dismissed.
  virtual void ShowMessage(std::u16string_view text) = 0;

  // The thumbnail box: hidden while a preview is made, then shown holding
  // the picture (it takes the picture's size and gets its raised edge).
  virtual void HideThumbnail() = 0;
  virtual void ShowThumbnail(const Surface& picture) = 0;

  // The hourglass while something slow runs without yielding.
  virtual void SetBusyPointer(bool busy) = 0;
  virtual std::optional<ScreenPoint> PointerPosition() const = 0;
  // Hands a web address to the shell; nothing is reported back.
  virtual void OpenAddress(std::u16string_view address) = 0;
  // Closes the window (with its closing animation).
  virtual void CloseWindow() = 0;
};

}  // namespace glyph::dialog
