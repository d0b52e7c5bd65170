/*
 * Stores each call that changes the window in public fields, which tests read afterwards and also
 * set directly to stand for the user's choices. Calls that show or change something pass through
 * Touch, which counts those arriving after CloseWindow. Folder choices and yield actions are
 * queues used up from the front, so a test lines them up before it calls the controller.
 */
#pragma once
// The dialog's window in memory: it records what the behaviour shows, keeps
// the list sorted, and lets a test run input "during" a yield.
#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scr/dialog/dialog_view.h"
#include "scr/dialog/fade_bars.h"
#include "base/memory_surface.h"

namespace glyph::dialog::testing {

class FakeView final : public DialogView {
 public:
  void SetText(TextControl control, std::u16string_view text) override {
    Touch();
    texts[control] = std::u16string(text);
    if (control == TextControl::kPictureCount) countHistory.push_back(std::u16string(text));
  }
  std::u16string Text(TextControl control) const override {
    // Looks the control up without indexing, so asking for a text never adds an entry that count()
    // would find.
    const auto found = texts.find(control);
    return found == texts.end() ? std::u16string() : found->second;
  }
  void SetKindMark(int kind, Mark mark) override {
    Touch();
    kindMarks[kind] = mark;
  }
  void SetOrderMark(int option, Mark mark) override {
    Touch();
    orderMarks[option] = mark;
  }
  void ClearList() override {
    Touch();
    list.clear();
    chosen = -1;
  }
  void ReplaceList(const std::vector<std::u16string>& names) override {
    Touch();
    list = names;
    // Sorted by UTF-16 unit: an empty name comes first and capitals precede small letters. chosen
    // is an index into this sorted order, so a new list makes the old choice meaningless.
    std::sort(list.begin(), list.end());
    chosen = -1;
  }
  int ListCount() const override { return static_cast<int>(list.size()); }
  std::optional<std::u16string> ChosenListEntry() const override {
    // Tests set chosen freely, so an index outside the list counts as no choice.
    if (chosen < 0 || chosen >= ListCount()) return std::nullopt;
    return list[chosen];
  }
  int BarValue(Bar bar) const override { return bar == Bar::kFadeCount ? countBar : speedBar; }
  void SetBarValue(Bar bar, int value) override {
    Touch();
    (bar == Bar::kFadeCount ? countBar : speedBar) = value;
  }
  // Runs the next queued action, as if the user's input arrived just then.
  void YieldToEventLoop() override {
    ++yields;
    if (onYield.empty()) return;
    // The action leaves the queue before it runs, because it may call the controller and yield
    // again. That inner yield then takes the next action instead of repeating this one.
    std::function<void()> action = std::move(onYield.front());
    onYield.erase(onYield.begin());
    if (action) action();
  }
  std::optional<std::u16string> ChooseFolder(std::u16string_view current) override {
    Touch();
    browserOpenedAt.push_back(std::u16string(current));
    // An empty queue acts as a cancel, just like a queued nullopt.
    if (folderChoices.empty()) return std::nullopt;
    std::optional<std::u16string> choice = folderChoices.front();
    folderChoices.erase(folderChoices.begin());
    return choice;
  }
  void ShowMessage(std::u16string_view text) override {
    Touch();
    messages.push_back(std::u16string(text));
  }
  void HideThumbnail() override {
    Touch();
    thumbnailShown = false;
  }
  void ShowThumbnail(const Surface& picture) override {
    Touch();
    // Copies the pixels, so later changes to the caller's surface do not alter what was shown.
    thumbnail.Resize(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
      std::copy(picture.Row(y), picture.Row(y) + picture.Width(), thumbnail.Row(y));
    }
    thumbnailShown = true;
  }
  void SetBusyPointer(bool busy) override {
    Touch();
    pointerChanges.push_back(busy);
  }
  std::optional<ScreenPoint> PointerPosition() const override { return pointer; }
  void OpenAddress(std::u16string_view address) override {
    Touch();
    opened.push_back(std::u16string(address));
  }
  void CloseWindow() override {
    // Comes before windowOpen is cleared, so the first close is not counted but a second one would
    // be.
    Touch();
    ++closes;
    windowOpen = false;
  }

  // The window's state.
  std::map<TextControl, std::u16string> texts;
  std::vector<std::u16string> countHistory;
  // An empty optional means the mark was never set, which is not the same as kOff.
  std::array<std::optional<Mark>, 4> kindMarks{};
  std::array<std::optional<Mark>, 2> orderMarks{};
  std::vector<std::u16string> list;
  int chosen = -1;
  int countBar = kFadeCountBar.designValue;
  int speedBar = kFadeSpeedBar.designValue;
  MemorySurface thumbnail;
  bool thumbnailShown = true;
  std::vector<bool> pointerChanges;
  std::optional<ScreenPoint> pointer = ScreenPoint{800, 600};
  std::vector<std::u16string> opened;
  std::vector<std::u16string> messages;
  std::vector<std::u16string> browserOpenedAt;
  int closes = 0;
  bool windowOpen = true;
  // Calls made after the window closed: must stay 0.
  int touchedAfterClose = 0;

  // Test controls.
  std::vector<std::optional<std::u16string>> folderChoices;
  std::vector<std::function<void()>> onYield;
  int yields = 0;

 private:
  // The const queries and YieldToEventLoop do not come through here, so they are allowed after
  // closing.
  void Touch() {
    if (!windowOpen) ++touchedAfterClose;
  }
};

}  // namespace glyph::dialog::testing
