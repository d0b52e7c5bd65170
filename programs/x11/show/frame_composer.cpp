#include "x11/show/frame_composer.h"

#include <algorithm>

#include "x11/show/grey_blend.h"
#include "x11/show/streaming_blend.h"

namespace glyph::x11 {
namespace {

Rect Union(const Rect& a, const Rect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Copies the art into `area` of the frame except where `kept` lies: the
// rows above and below it, then the columns beside it.
void CopyArtAround(const Surface& art, const Rect& area, const Rect& kept, Surface& frame) {
  if (IsEmpty(kept)) {
    StreamCopyBlock(art, area, frame);
    return;
  }
  const int middleTop = std::clamp(kept.top, area.top, area.bottom);
  const int middleBottom = std::clamp(kept.bottom, middleTop, area.bottom);
  StreamCopyBlock(art, {area.left, area.top, area.right, middleTop}, frame);
  StreamCopyBlock(art, {area.left, middleBottom, area.right, area.bottom}, frame);
  const int keptLeft = std::clamp(kept.left, area.left, area.right);
  const int keptRight = std::clamp(kept.right, keptLeft, area.right);
  StreamCopyBlock(art, {area.left, middleTop, keptLeft, middleBottom}, frame);
  StreamCopyBlock(art, {keptRight, middleTop, area.right, middleBottom}, frame);
}

}  // namespace

Rect FrameComposer::Compose(const Surface& art, const Surface& picture, OverlayPlacement placement,
                            int opacity, bool everything, Surface& frame) {
  // The blend reads only the art and the picture, so the pixels it writes
  // need no art under them first: the art goes back only on the rest of
  // what changed. Copying it under the picture too would move the whole
  // picture's area through memory once more at every step of a fade.
  if (everything) greyStale_ = true;
  const Rect blended = opacity > 0 ? Blend(art, picture, placement, opacity, frame) : Rect{};
  const Rect changed =
      everything ? Rect{0, 0, frame.Width(), frame.Height()} : Union(shownArea_, blended);
  CopyArtAround(art, changed, blended, frame);
  shownArea_ = blended;
  shownOpacity_ = opacity;
  return changed;
}

Rect FrameComposer::Blend(const Surface& art, const Surface& picture, OverlayPlacement placement,
                          int opacity, Surface& frame) {
  const bool resized = grey_.Width() != art.Width() || grey_.Height() != art.Height();
  if (greyStale_ || (artIsGrey_ && resized)) {
    artIsGrey_ = grey_.Take(art);
    greyStale_ = false;
  }
  if (artIsGrey_) {
    return StreamBlendPicture(grey_, picture, placement.left, placement.top, opacity, frame);
  }
  return StreamBlendPicture(art, picture, placement.left, placement.top, opacity, frame);
}

}  // namespace glyph::x11
