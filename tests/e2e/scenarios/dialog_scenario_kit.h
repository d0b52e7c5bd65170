#pragma once
// What the settings dialog's scenarios share: its captions, its controls by
// number, and waits on what it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scr/resources/dialog_ids.h"
#include "driver/driver.h"

namespace glyph::e2e::dialog_kit {

inline constexpr char16_t kDialogCaption[] = u"Glyphoramaの設定";
inline constexpr char16_t kFolderKey[] = u"画像のﾌｫﾙﾀﾞ";

// The dialog's window, shown, with its process.
struct OpenDialog {
  Process process;
  Window window;
};

inline OpenDialog StartDialog(const ProgramCopy& program) {
  OpenDialog dialog;
  dialog.process = program.Start(u"/c");
  dialog.window = WaitForWindow(kDialogCaption, kDefaultWait, true);
  return dialog;
}

inline Window Control(const OpenDialog& dialog, int id) { return FindChildById(dialog.window, id); }

// Waits until the control shows the caption; true when it did.
inline bool WaitForCaption(Window control, std::u16string_view caption) {
  return WaitUntil([&] { return Caption(control) == caption; });
}

inline bool WaitForList(Window list, const std::vector<std::u16string>& names) {
  return WaitUntil([&] { return ListBoxItems(list) == names; });
}

// Replaces a control's text from outside (the folder the browser opens at).
inline bool SetCaption(Window control, const std::u16string& text) {
  return SendTo(control, 0x000C /* WM_SETTEXT */, 0, reinterpret_cast<std::intptr_t>(text.c_str()))
      .has_value();
}

// The folder browser of the program: a visible #32770 window of its process.
inline Window WaitForFolderBrowser(const Process& process) {
  Window found;
  WaitUntil([&] {
    for (Window window : TopLevelWindowsOf(process.Id())) {
      if (ClassName(window) == u"#32770" && IsVisible(window)) {
        found = window;
        return true;
      }
    }
    return false;
  });
  return found;
}

// A click in the middle of the control, posted to it.
inline bool ClickControl(Window control, MouseButton button = MouseButton::kLeft) {
  const Rect r = WindowRect(control);
  return PostClick(control, r.Width() / 2, r.Height() / 2, button);
}

inline bool PressButton(Window button) {
  return PostTo(button, message::kButtonClick);
}

}  // namespace glyph::e2e::dialog_kit
