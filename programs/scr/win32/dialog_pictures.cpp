/*
 * Loads the settings dialog's pictures, cursor and icons from the module's resources. JPEG data is
 * decoded straight from the resource bytes, while bitmaps are copied through a temporary memory
 * DC. The constructor ignores the loaders' results, so one failure does not stop the pictures
 * after it.
 */
#include "scr/win32/dialog_pictures.h"

#include <span>

#include "codec/jpeg_reduced_decoder.h"
#include "scr/resources/dialog_ids.h"

namespace glyph::win32 {

bool LoadJpegResource(HINSTANCE module, int id, DibSurface& target) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  // The pointer refers to memory that belongs to the loaded module, so the bytes are neither
  // copied nor freed here.
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  const DWORD size = SizeofResource(module, found);
  if (!bytes || size == 0) return false;
  const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(bytes), size);
  if (DecodeJpegReduced(data, 1, target) != JpegDecodeStatus::kOk) {
    // Drops whatever a failed decode left behind, because users of the picture take a width of 0
    // or a missing DC to mean that there is none.
    target.Resize(0, 0);
    return false;
  }
  return true;
}

bool LoadBitmapResource(HINSTANCE module, int id, DibSurface& target) {
  HBITMAP bitmap = static_cast<HBITMAP>(
      LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!bitmap) return false;
  BITMAP info{};
  bool copied = false;
  if (GetObjectW(bitmap, sizeof info, &info) && target.Resize(info.bmWidth, info.bmHeight)) {
    HDC source = CreateCompatibleDC(target.Dc());
    if (source) {
      HGDIOBJ previous = SelectObject(source, bitmap);
      copied = BitBlt(target.Dc(), 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY) != 0;
      // A bitmap must not be deleted while it is selected into a DC, so the old one goes back
      // before DeleteObject runs.
      SelectObject(source, previous);
      DeleteDC(source);
    }
    target.Flush();
  }
  DeleteObject(bitmap);
  return copied;
}

DialogPictures::DialogPictures(HINSTANCE module) {
  LoadBitmapResource(module, IDB_GLYPH_TEXTURE, texture);
  LoadBitmapResource(module, IDB_GLYPH_BUTTON_FACE, buttonFace);
  LoadJpegResource(module, IDR_GLYPH_HEADER_PLATE, headerPlate);
  LoadJpegResource(module, IDR_GLYPH_OPTION_OFF, optionMarks[0]);
  LoadJpegResource(module, IDR_GLYPH_OPTION_ON, optionMarks[1]);
  LoadJpegResource(module, IDR_GLYPH_CHECK_OFF, checkMarks[0]);
  LoadJpegResource(module, IDR_GLYPH_CHECK_ON, checkMarks[1]);
  pointer = static_cast<HCURSOR>(
      LoadImageW(module, MAKEINTRESOURCEW(IDC_GLYPH_POINTER), IMAGE_CURSOR, 32, 32, 0));
  bigIcon = static_cast<HICON>(
      LoadImageW(module, MAKEINTRESOURCEW(IDI_GLYPH_DIALOG), IMAGE_ICON, 32, 32, 0));
  smallIcon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_GLYPH_DIALOG), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXSMICON),
                                            GetSystemMetrics(SM_CYSMICON), 0));
}

DialogPictures::~DialogPictures() {
  // The cursor and icons were loaded without LR_SHARED, so this object has to destroy them.
  if (pointer) DestroyCursor(pointer);
  if (bigIcon) DestroyIcon(bigIcon);
  if (smallIcon) DestroyIcon(smallIcon);
}

}  // namespace glyph::win32
