/*
 * Runs the shell's modal folder browser and turns the choice into a path. BrowseForFolder passes a
 * BrowseStart through the request's lParam; the shell hands it to SelectCurrent, which asks for
 * the wanted folder and learns from the selection messages whether the tree got there. The title
 * and the BrowseStart live on BrowseForFolder's stack, which suffices because the shell call
 * returns only after the browser has closed.
 */
#include "scr/win32/dialog_folder_browser.h"

#include <shlobj.h>

namespace glyph::win32 {

namespace {

// The folder the browser should open at, and whether it got there.
struct BrowseStart {
  std::u16string wanted;
  bool reached = false;
};

bool SamePath(std::u16string_view a, std::u16string_view b) {
  while (a.size() > 1 && a.back() == u'\\') a.remove_suffix(1);
  while (b.size() > 1 && b.back() == u'\\') b.remove_suffix(1);
  return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                              reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()),
                              TRUE) == CSTR_EQUAL;
}

int CALLBACK SelectCurrent(HWND browser, UINT message, LPARAM detail, LPARAM data) {
  auto* start = reinterpret_cast<BrowseStart*>(data);
  if (!start) return 0;
  if (message == BFFM_SELCHANGED && detail != 0) {
    wchar_t path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(detail), path)) {
      start->reached = SamePath(reinterpret_cast<const char16_t*>(path), start->wanted);
    }
  }
  if (message == BFFM_INITIALIZED && !start->wanted.empty()) {
    // Some shells lose the first selection of a folder whose parents the
    // tree has not opened yet; once they are open, asking again finds it.
    for (int attempt = 0; attempt < 3 && !start->reached; ++attempt) {
      // The resulting selection message can re-enter this callback during the send and set
      // reached, which ends the loop early.
      SendMessageW(browser, BFFM_SETSELECTIONW, TRUE,
                   reinterpret_cast<LPARAM>(start->wanted.c_str()));
    }
  }
  return 0;
}

}  // namespace

std::optional<std::u16string> BrowseForFolder(HWND owner, std::u16string_view title,
                                              std::u16string_view current) {
  const std::u16string titleText(title);
  BrowseStart start{std::u16string(current)};
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW request{};
  request.hwndOwner = owner;
  request.pidlRoot = nullptr;
  request.pszDisplayName = displayName;
  request.lpszTitle = reinterpret_cast<const wchar_t*>(titleText.c_str());
  request.ulFlags = 0;
  request.lpfn = SelectCurrent;
  request.lParam = reinterpret_cast<LPARAM>(&start);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&request);
  if (!chosen) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool inFileSystem = SHGetPathFromIDListW(chosen, path) && path[0] != L'\0';
  // The caller owns the returned item list, so it is freed before either return.
  CoTaskMemFree(chosen);
  if (!inFileSystem) return std::nullopt;
  return std::u16string(reinterpret_cast<const char16_t*>(path));
}

}  // namespace glyph::win32
