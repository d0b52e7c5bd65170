// The rig's environment and bounded polling.
#include <thread>

#include "driver/internal.h"

namespace glyph::e2e {
namespace {

std::u16string EnvironmentValue(const wchar_t* name) {
  wchar_t buffer[4096];
  // On success the call returns the length without the terminator, but when the buffer is too
  // small it returns the size needed. A value of up to 4095 characters passes; a longer one comes
  // back empty, just like an unset variable.
  DWORD length = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
  if (length == 0 || length >= std::size(buffer)) return {};
  return detail::FromWide(std::wstring_view(buffer, length));
}

}  // namespace

RigPaths RigEnvironment() {
  return RigPaths{
      .program = EnvironmentValue(L"GLYPH_SCR"),
      .runDir = EnvironmentValue(L"GLYPH_RUN_DIR"),
      .runDirUnix = ToUtf8(EnvironmentValue(L"GLYPH_RUN_DIR_UNIX")),
      .urlLog = EnvironmentValue(L"GLYPH_URL_LOG"),
      .dataDir = EnvironmentValue(L"GLYPH_DATA_DIR"),
      .picturesDir = EnvironmentValue(L"GLYPH_PICTURES_DIR"),
      .dumpDir = EnvironmentValue(L"GLYPH_DUMP_DIR"),
  };
}

bool WaitUntil(const std::function<bool()>& condition, Duration bound, Duration every) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    // The condition is tested before the clock, so it runs at least once even with a zero bound,
    // and once more after the last sleep.
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(every);
  }
}

}  // namespace glyph::e2e
