/*
 * Holds the fixed design of the dialog as one constant table and hands it out whole or by id. Each
 * row ties a control id to its container, kind, rectangle, caption and traits. Code that builds
 * the window can walk DialogControls() from first to last, while code that holds only an id asks
 * FindControl(). The row order is part of the data, because it settles both creation and overlap.
 * Nothing here changes at run time, so both functions give the same rows on every call.
 */
#include "scr/dialog/dialog_layout.h"

#include <array>

#include "catalog/picture_kinds.h"
#include "scr/resources/dialog_ids.h"

namespace glyph::dialog {

namespace {

using enum Container;
using enum ControlKind;

// Rows with this trait give 0 for width and height, since the caption decides the size; the other
// rows state a real size. It joins other traits by bitwise or: kAuto | kWhiteText is 64 + 16 = 80,
// and Has() then finds both.
constexpr std::uint32_t kAuto = kSizesToText;

// Header plates lie under their header texts: they come first.
constexpr std::array kControls = std::to_array<ControlLayout>({
    {IDC_DLG_PANEL, "Pic_1", kWindow, kPanel, 20, 20, 421, 317, u"", kSunkenBorder},
    {IDC_DLG_BUTTON0 + 2, "Cmd_Button(2)", kWindow, kButton, 240, 344, 101, 21, u"設定", kClickable},
    {IDC_DLG_BUTTON0 + 3, "Cmd_Button(3)", kWindow, kButton, 344, 344, 97, 21, u"ｷｬﾝｾﾙ", kClickable},
    {IDC_DLG_LABEL0 + 9, "lbl(9)", kWindow, kLabel, 20, 348, 0, 0, kCreditLine, kAuto | kWhiteText},
    {IDC_DLG_ADDRESS, "lbl_URL", kWindow, kLabel, 20, 372, 0, 0, u"", kAuto | kWhiteText | kUnderlined | kClickable},

    {IDC_DLG_HEADER0 + 3, "Img_H(3)", kInnerPanel, kImage, 12, 8, 95, 22, u"", 0},
    {IDC_DLG_HEADER0 + 4, "Img_H(4)", kInnerPanel, kImage, 192, 8, 95, 22, u"", 0},
    {IDC_DLG_HEADER0 + 5, "Img_H(5)", kInnerPanel, kImage, 192, 160, 95, 22, u"", 0},
    {IDC_DLG_HEADER0 + 1, "Img_H(1)", kInnerPanel, kImage, 312, 8, 95, 22, u"", 0},
    {IDC_DLG_HEADER0 + 2, "Img_H(2)", kInnerPanel, kImage, 312, 84, 95, 22, u"", 0},

    {IDC_DLG_LABEL0 + 12, "lbl(12)", kInnerPanel, kLabel, 12, 12, 95, 17, u"ﾌｧｲﾙ名", kCentred},
    {IDC_DLG_BUTTON0 + 0, "Cmd_Button(0)", kInnerPanel, kButton, 12, 40, 97, 21, u"ﾌｫﾙﾀﾞ指定...", kClickable},
    {IDC_DLG_PICTURE_COUNT, "lbl_Kei", kInnerPanel, kLabel, 112, 44, 33, 17, u"", kSingleBorder | kRightAligned},
    {IDC_DLG_LABEL0 + 8, "lbl(8)", kInnerPanel, kLabel, 148, 48, 17, 13, u"枚", 0},
    {IDC_DLG_LIST, "List_1", kInnerPanel, kList, 12, 68, 169, 212, u"", kClickable},
    {IDC_DLG_FOLDER_PATH, "Folder_Path", kInnerPanel, kLabel, 12, 284, 397, 21, u"", kSingleBorder},

    {IDC_DLG_LABEL0 + 6, "lbl(6)", kInnerPanel, kLabel, 192, 12, 95, 17, u"ﾌﾟﾚﾋﾞｭｰ", kCentred},
    {IDC_DLG_PREVIEW_SIZE, "lbl_PreSize", kInnerPanel, kLabel, 192, 36, 101, 13, u"9999 * 9999", kCentred},
    {IDC_DLG_THUMBNAIL, "Pic_K", kInnerPanel, kPanel, 192, 52, 100, 100, u"", 0},
    {IDC_DLG_LABEL0 + 11, "lbl(11)", kInnerPanel, kLabel, 192, 164, 95, 17, u"画像の種類", kCentred},
    {IDC_DLG_KIND_MARK0 + 0, "Img_Kind(0)", kInnerPanel, kImage, 208, 188, 12, 12, u"", kClickable},
    {IDC_DLG_KIND_MARK0 + 1, "Img_Kind(1)", kInnerPanel, kImage, 208, 204, 12, 12, u"", kClickable},
    {IDC_DLG_KIND_MARK0 + 2, "Img_Kind(2)", kInnerPanel, kImage, 208, 220, 12, 12, u"", kClickable},
    {IDC_DLG_KIND_MARK0 + 3, "Img_Kind(3)", kInnerPanel, kImage, 208, 236, 12, 12, u"", kClickable},
    {IDC_DLG_KIND_LABEL0 + 0, "lbl_Kind(0)", kInnerPanel, kLabel, 224, 188, 0, 0, kPictureKinds[0].pattern, kAuto | kClickable},
    {IDC_DLG_KIND_LABEL0 + 1, "lbl_Kind(1)", kInnerPanel, kLabel, 224, 204, 0, 0, kPictureKinds[1].pattern, kAuto | kClickable},
    {IDC_DLG_KIND_LABEL0 + 2, "lbl_Kind(2)", kInnerPanel, kLabel, 224, 220, 0, 0, kPictureKinds[2].pattern, kAuto | kClickable},
    {IDC_DLG_KIND_LABEL0 + 3, "lbl_Kind(3)", kInnerPanel, kLabel, 224, 236, 0, 0, kPictureKinds[3].pattern, kAuto | kClickable},
    {IDC_DLG_BUTTON0 + 1, "Cmd_Button(1)", kInnerPanel, kButton, 192, 256, 97, 21, u"ｸﾘｱ", kClickable},

    {IDC_DLG_LABEL0 + 13, "lbl(13)", kInnerPanel, kLabel, 312, 12, 97, 17, u"画像ﾁｪﾝｼﾞ", kCentred},
    {IDC_DLG_ORDER_MARK0 + 0, "Img_SR(0)", kInnerPanel, kImage, 332, 40, 13, 13, u"", kClickable},
    {IDC_DLG_ORDER_MARK0 + 1, "Img_SR(1)", kInnerPanel, kImage, 332, 56, 13, 13, u"", kClickable},
    {IDC_DLG_ORDER_LABEL0 + 0, "lbl_RS(0)", kInnerPanel, kLabel, 348, 40, 0, 0, u"ｼｰｹﾝｼｬﾙ", kAuto | kClickable},
    {IDC_DLG_ORDER_LABEL0 + 1, "lbl_RS(1)", kInnerPanel, kLabel, 348, 56, 0, 0, u"ﾗﾝﾀﾞﾑ", kAuto | kClickable},
    {IDC_DLG_LABEL0 + 10, "lbl(10)", kInnerPanel, kLabel, 312, 88, 97, 17, u"ﾌｪｰﾄﾞｲﾝｱｳﾄ", kCentred},
    {IDC_DLG_LABEL0 + 0, "lbl(0)", kInnerPanel, kLabel, 312, 112, 0, 0, u"回数", kAuto},
    {IDC_DLG_COUNT_BAR, "VS_Kaisu", kInnerPanel, kVerticalBar, 344, 112, 17, 33, u"", kClickable},
    {IDC_DLG_COUNT_TEXT, "lbl_Kaisu", kInnerPanel, kLabel, 368, 124, 0, 0, u"9", kAuto},
    {IDC_DLG_LABEL0 + 1, "lbl(1)", kInnerPanel, kLabel, 312, 152, 0, 0, u"速さ", kAuto},
    {IDC_DLG_SPEED_BAR, "HS_Fast", kInnerPanel, kHorizontalBar, 328, 172, 77, 17, u"", kClickable},
    {IDC_DLG_LABEL0 + 2, "lbl(2)", kInnerPanel, kLabel, 328, 192, 0, 0, u"遅", kAuto},
    {IDC_DLG_LABEL0 + 3, "lbl(3)", kInnerPanel, kLabel, 392, 192, 0, 0, u"速", kAuto | kRightAligned},
});

}  // namespace

// The span views the static table and copies nothing, so it stays valid for the whole run. Pic_1
// comes first because the kInnerPanel rows lie in it: a caller creating controls in this order has
// the container ready before its contents.
std::span<const ControlLayout> DialogControls() { return kControls; }

// Grouped controls are found by base id plus offset: IDC_DLG_KIND_MARK0 + 2 and
// IDC_DLG_KIND_LABEL0 + 2 are the mark and text of one kind, both at y 220. The pointer leads into
// the static table, so the caller must not free it.
const ControlLayout* FindControl(int id) {
  for (const ControlLayout& control : kControls) {
    // The first match wins, so the id groups must not overlap; a second row with the same id could
    // never be reached from here.
    if (control.id == id) return &control;
  }
  // Offsets may have gaps, such as 4, 5 and 7 after IDC_DLG_LABEL0, so a loop over a group has to
  // expect null.
  return nullptr;
}

}  // namespace glyph::dialog
