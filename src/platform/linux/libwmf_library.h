#pragma once
#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace glyph::linux_host {

// libwmf's entry points, taken from the library when the first metafile is
// played. Linked in, libwmf brings eight shared libraries (its X11 device's
// among them) that every start of the programs would map, though most runs
// never see a metafile.
struct LibwmfLibrary {
  decltype(&::wmf_api_create) apiCreate;
  decltype(&::wmf_api_destroy) apiDestroy;
  decltype(&::wmf_mem_open) memOpen;
  decltype(&::wmf_scan) scan;
  decltype(&::wmf_size) size;
  decltype(&::wmf_play) play;
  decltype(&::wmf_status_function) statusFunction;
  decltype(&::wmf_gd_image_pixels) gdImagePixels;
  decltype(&::wmf_gd_function) gdFunction;  // the gd device, given to apiCreate
};

// The library, loaded once for the process; null when it is not installed
// or lacks an entry point.
const LibwmfLibrary* Libwmf();

}  // namespace glyph::linux_host
