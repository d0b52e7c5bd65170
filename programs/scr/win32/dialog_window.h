#pragma once
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scr/dialog/dialog_controller.h"
#include "scr/dialog/dialog_layout.h"
#include "scr/dialog/dialog_view.h"
#include "scr/win32/dialog_font.h"
#include "scr/win32/dialog_pictures.h"
#include "platform/win32/dib_surface.h"

namespace glyph::win32 {

// The settings dialog's window "Glyphoramaの設定": its controls as real child
// windows (statics, buttons, a list box, scroll bars), drawn over the
// gradient and texture, with the behaviour of dialog::DialogController.
//
// Input from a control never runs a handler inside that control's own
// window procedure: it is posted to the dialog window and run from there,
// so a handler that yields or closes the dialog never has a control's code
// below it on the stack.
class DialogWindow final : public dialog::DialogView {
 public:
  DialogWindow(SaverSettings& settings, Catalogue& catalogue, dialog::DialogServices services,
               HINSTANCE module);
  ~DialogWindow() override;
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Creates the window hidden, runs the load steps and shows it. False when
  // the window itself could not be made.
  bool Open();
  // Runs the dialog's event loop until the window has closed.
  void RunModal();

  // dialog::DialogView
  void SetText(dialog::TextControl control, std::u16string_view text) override;
  std::u16string Text(dialog::TextControl control) const override;
  void SetKindMark(int kind, dialog::Mark mark) override;
  void SetOrderMark(int option, dialog::Mark mark) override;
  void ClearList() override;
  void ReplaceList(const std::vector<std::u16string>& names) override;
  int ListCount() const override;
  std::optional<std::u16string> ChosenListEntry() const override;
  int BarValue(dialog::Bar bar) const override;
  void SetBarValue(dialog::Bar bar, int value) override;
  void YieldToEventLoop() override;
  std::optional<std::u16string> ChooseFolder(std::u16string_view current) override;
  void ShowMessage(std::u16string_view text) override;
  void HideThumbnail() override;
  void ShowThumbnail(const Surface& picture) override;
  void SetBusyPointer(bool busy) override;
  std::optional<dialog::ScreenPoint> PointerPosition() const override;
  void OpenAddress(std::u16string_view address) override;
  void CloseWindow() override;

 private:
  // What a control's input asks the dialog to do (posted, see above).
  enum class Action : WPARAM { kCommand = 1, kToggleKind, kChooseOrder, kPreview, kOpenHomePage };
  static constexpr UINT kActionMessage = WM_APP + 1;

  static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK ClickableProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static DialogWindow* FromWindow(HWND window);

  LRESULT HandleDialog(HWND window, UINT message, WPARAM w, LPARAM l);
  // Messages of the dialog and of the inner panel alike: commands, owner
  // drawing, scrolling, the pointer. True when handled.
  bool HandleControlMessage(UINT message, WPARAM w, LPARAM l, LRESULT* result);
  void HandleClickable(HWND control, UINT message);
  void RunAction(Action action, int index);
  void Post(Action action, int index = 0);
  void Dispatch(MSG& message);

  bool RegisterClasses();
  bool CreateFrame();
  void CreateControls();
  void RunLoadSteps();
  void PaintGradient();  // the resize event of the panel Pic_C
  void LayPicture(int id, const DibSurface& picture);
  void FitToText(HWND control, const dialog::ControlLayout& layout);
  void DrawItem(const DRAWITEMSTRUCT& item);
  void Scroll(HWND bar, int code);
  RECT PlaceInContainer(HWND control) const;
  HWND Control(int id) const;
  HWND TextWindow(dialog::TextControl control) const;
  const dialog::ControlLayout* LayoutOf(HWND control) const;
  bool IsClickable(HWND control) const;
  // The count label changes with every file a browse takes: it is repainted
  // at most every kCountRepaintMs, and its last text always shows.
  void ShowCount(HWND label, const std::u16string& text);
  void ShowPendingCount();

  HINSTANCE module_;
  DialogPictures pictures_;
  DialogFonts fonts_;
  dialog::DialogController controller_;
  HWND owner_ = nullptr;   // hidden: keeps the dialog off the task bar
  HWND window_ = nullptr;  // null once the window is gone
  HWND panel_ = nullptr;
  std::map<int, HWND> controls_;
  std::map<HWND, const dialog::ControlLayout*> layouts_;
  DibSurface windowBackdrop_;  // the visible panel's image: gradient over texture
  DibSurface panelBackdrop_;   // the inner panel's image: texture, plates, marks
  DibSurface thumbnail_;       // the preview box's image
  bool comStarted_ = false;
  std::optional<std::u16string> pendingCount_;
  ULONGLONG countShownAt_ = 0;
  static constexpr UINT_PTR kCountTimer = 1;
  static constexpr ULONGLONG kCountRepaintMs = 30;
};

}  // namespace glyph::win32
