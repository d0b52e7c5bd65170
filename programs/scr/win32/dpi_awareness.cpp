/*
 * Looks up the system's DPI calls by name at run time, then tries them from the finest awareness
 * to the coarsest and stops at the first that succeeds. The calls travel between the two steps as
 * a plain struct of function pointers, so the choice depends only on what the caller passes in. A
 * null pointer skips its step.
 */
#include "scr/win32/dpi_awareness.h"

#include "platform/win32/monitor_dpi.h"

namespace glyph::win32 {
namespace {

// The awareness contexts are small negative pseudo handles; the names come
// with newer headers than the program needs.
const HANDLE kContextPerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kContextPerMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
constexpr int kShcorePerMonitorAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE

template <typename Function>
Function Find(HMODULE module, const char* name) {
  // A null module gives the same result as a missing export, so callers test only the pointer.
  if (!module) return nullptr;
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

DpiAwarenessCalls SystemDpiAwarenessCalls() {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  DpiAwarenessCalls calls;
  calls.setContext = Find<decltype(calls.setContext)>(user32, "SetProcessDpiAwarenessContext");
  calls.setShcore = Find<decltype(calls.setShcore)>(ShcoreLibrary(), "SetProcessDpiAwareness");
  calls.setLegacy = Find<decltype(calls.setLegacy)>(user32, "SetProcessDPIAware");
  return calls;
}

DpiAwareness DeclarePerMonitorDpiAwareness(const DpiAwarenessCalls& calls) {
  if (calls.setContext) {
    // A system that has the function but not this context returns FALSE, and the older context
    // gets its turn.
    if (calls.setContext(kContextPerMonitorV2)) return DpiAwareness::kPerMonitorV2;
    if (calls.setContext(kContextPerMonitor)) return DpiAwareness::kPerMonitor;
  }
  if (calls.setShcore && SUCCEEDED(calls.setShcore(kShcorePerMonitorAware))) {
    return DpiAwareness::kShcorePerMonitor;
  }
  if (calls.setLegacy && calls.setLegacy()) return DpiAwareness::kSystem;
  return DpiAwareness::kUnaware;
}

}  // namespace glyph::win32
