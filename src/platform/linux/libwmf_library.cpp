#include "platform/linux/libwmf_library.h"

#include <dlfcn.h>

#include <mutex>

namespace glyph::linux_host {
namespace {

// The library by the name its package installs; the development link as a
// fallback for a build against a libwmf of another version.
constexpr const char* kLibraryNames[] = {GLYPH_LIBWMF_SONAME, "libwmf-0.2.so"};

template <typename Function>
bool Take(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(::dlsym(library, name));
  return *function != nullptr;
}

bool Load(LibwmfLibrary* entries) {
  void* library = nullptr;
  for (const char* name : kLibraryNames) {
    if ((library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  }
  // Kept loaded for the rest of the process: its entry points stay in use.
  return library && Take(library, "wmf_api_create", &entries->apiCreate) &&
         Take(library, "wmf_api_destroy", &entries->apiDestroy) &&
         Take(library, "wmf_mem_open", &entries->memOpen) &&
         Take(library, "wmf_scan", &entries->scan) && Take(library, "wmf_size", &entries->size) &&
         Take(library, "wmf_play", &entries->play) &&
         Take(library, "wmf_status_function", &entries->statusFunction) &&
         Take(library, "wmf_gd_image_pixels", &entries->gdImagePixels) &&
         Take(library, "wmf_gd_function", &entries->gdFunction);
}

}  // namespace

const LibwmfLibrary* Libwmf() {
  static LibwmfLibrary entries{};
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] { loaded = Load(&entries); });
  return loaded ? &entries : nullptr;
}

}  // namespace glyph::linux_host
