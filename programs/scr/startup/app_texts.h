#pragma once
#include <string_view>

#include "scr/dialog/dialog_layout.h"

namespace glyph {

// Window captions. The saver's and the dialog's are the instance markers: a
// start finding either open ends at once. The dialog's is the one its
// window is made with.
inline constexpr std::u16string_view kSaverCaption = u"Glyphorama_S";
inline constexpr std::u16string_view kDialogCaption = dialog::kDialogCaption;
inline constexpr std::u16string_view kOverlayCaption = u"Glyphorama_G";
inline constexpr std::u16string_view kPreviewCaption = u"Preview Window";

// The program's title, the caption of its one message box.
inline constexpr std::u16string_view kProgramTitle = u"Glyphorama";
// Shown when the saver has no picture to show.
inline constexpr std::u16string_view kNoPictureMessage = u"画像ﾌｧｲﾙを指定して下さい！";

}  // namespace glyph
