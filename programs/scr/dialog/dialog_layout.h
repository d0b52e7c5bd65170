#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace glyph::dialog {

// The designed size of the visible panel, which is the whole client area.
inline constexpr int kPanelWidth = 465;
inline constexpr int kPanelHeight = 405;

// The containers a control can lie in: the window's panel itself, or the
// inner textured panel.
enum class Container { kWindow, kInnerPanel };

enum class ControlKind {
  kPanel,      // a picture box holding other controls or a picture
  kButton,     // a graphical command button
  kLabel,      // text on a transparent background
  kImage,      // a stored picture (header plate, mark)
  kList,       // the sorted picture list
  kVerticalBar,
  kHorizontalBar,
};

// How a control looks and acts, as bits.
enum ControlTrait : std::uint32_t {
  kClickable = 1,     // custom pointer; reacts to the mouse
  kCentred = 2,
  kRightAligned = 4,
  kSingleBorder = 8,
  kWhiteText = 16,
  kUnderlined = 32,
  kSizesToText = 64,  // width and height follow the caption
  kSunkenBorder = 128,
};

struct ControlLayout {
  int id;
  std::string_view name;  // the control's name in the design, for messages
  Container container;
  ControlKind kind;
  int x, y, width, height;  // pixels in the container's client area
  std::u16string_view caption;
  std::uint32_t traits;
  bool Has(ControlTrait trait) const { return (traits & trait) != 0; }
};

// Every control of the dialog in creation order (later ones lie on top).
std::span<const ControlLayout> DialogControls();

// The control with the id; null when there is none.
const ControlLayout* FindControl(int id);

// Captions that the behaviour changes or the design sets.
inline constexpr std::u16string_view kDialogCaption = u"Glyphoramaの設定";
inline constexpr std::u16string_view kBrowserTitle =
    u"ﾌｫﾙﾀﾞをｸﾘｯｸして選択状態にしてから ＯＫ を押してください";
inline constexpr std::u16string_view kCreditLine = u"Glyphorama 文字絵セーバー";
inline constexpr std::u16string_view kDialogFace = u"ＭＳ Ｐゴシック";
inline constexpr double kDialogFontPoints = 9.75;

// The stored pictures of the dialog and their designed sizes.
inline constexpr int kTextureWidth = 563, kTextureHeight = 21;
inline constexpr int kButtonFaceWidth = 103, kButtonFaceHeight = 37;
inline constexpr int kHeaderPlateWidth = 95, kHeaderPlateHeight = 22;
inline constexpr int kOptionMarkSide = 13;
inline constexpr int kCheckMarkSide = 12;
inline constexpr int kPointerHotSpotX = 12, kPointerHotSpotY = 1;

}  // namespace glyph::dialog
