// Starting, watching and ending programs.
#include <cstdio>
#include <utility>

#include "driver/internal.h"

namespace glyph::e2e {

namespace {
HANDLE AsHandle(std::uintptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
}  // namespace

// Handle 0 marks an empty or moved-from object, which owns nothing. Otherwise the program's life
// is tied to this object: one still running is killed before its handle is closed.
Process::~Process() {
  if (handle_ == 0) return;
  if (IsRunning()) Kill();
  CloseHandle(AsHandle(handle_));
}

Process::Process(Process&& other) noexcept
    : handle_(std::exchange(other.handle_, 0)), id_(std::exchange(other.id_, 0)) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    // The old program moves into a local, whose destructor kills and closes it at the end of this
    // block, after the new handle is in place.
    Process old(std::move(*this));
    handle_ = std::exchange(other.handle_, 0);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

Process Process::Start(const std::u16string& program, std::u16string_view arguments,
                       const std::u16string& workingFolder) {
  std::u16string commandLine;
  // The quotes keep a path with spaces in one piece, since CreateProcessW gets no separate program
  // name and parses it from this line. The arguments follow unquoted, as given.
  commandLine.append(u"\"").append(program).append(u"\"");
  if (!arguments.empty()) commandLine.append(u" ").append(arguments);
  return StartCommandLine(commandLine, workingFolder);
}

Process Process::StartCommandLine(const std::u16string& commandLine,
                                  const std::u16string& workingFolder) {
  std::wstring mutableLine = detail::WideCopy(commandLine);  // CreateProcessW may write to it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workingFolder.empty() ? nullptr : detail::Wide(workingFolder), &startup,
                      &info)) {
    std::fprintf(stderr, "driver: cannot start %s (error %lu)\n", ToUtf8(commandLine).c_str(),
                 GetLastError());
    return Process{};
  }
  CloseHandle(info.hThread);
  Process process;
  process.handle_ = reinterpret_cast<std::uintptr_t>(info.hProcess);
  process.id_ = info.dwProcessId;
  return process;
}

bool Process::IsRunning() const {
  return handle_ != 0 && WaitForSingleObject(AsHandle(handle_), 0) == WAIT_TIMEOUT;
}

bool Process::WaitForExit(Duration bound) const {
  // An empty Process counts as ended, so true does not show that a program ever started.
  if (handle_ == 0) return true;
  return WaitForSingleObject(AsHandle(handle_), static_cast<DWORD>(bound.count())) == WAIT_OBJECT_0;
}

std::optional<unsigned long> Process::ExitCode() const {
  // For a running process GetExitCodeProcess would succeed with STILL_ACTIVE (259), which looks
  // like a real code.
  if (handle_ == 0 || IsRunning()) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(AsHandle(handle_), &code)) return std::nullopt;
  return code;
}

void Process::Kill() {
  if (handle_ == 0) return;
  // Termination is asynchronous, hence the wait below, bounded at five seconds.
  TerminateProcess(AsHandle(handle_), 255);
  WaitForSingleObject(AsHandle(handle_), 5000);
}

}  // namespace glyph::e2e
