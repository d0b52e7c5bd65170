#include "art/command/terminal_background.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

namespace glyph::art {
namespace {

constexpr std::string_view kQuery = "\x1b]11;?\x1b\\\x1b[c";

// A hex channel of 1 to 4 digits as a fraction of its largest value.
std::optional<double> Channel(std::string_view digits) {
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  unsigned value = 0;
  for (const char c : digits) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return value / static_cast<double>((1u << (4 * digits.size())) - 1);
}

// Whether `reply` holds the device attributes answer, ESC [ ? ... c.
bool HasAttributesAnswer(std::string_view reply) {
  for (std::size_t at = reply.find("\x1b[?"); at != std::string_view::npos;
       at = reply.find("\x1b[?", at + 1)) {
    std::size_t end = at + 3;
    while (end < reply.size() &&
           (std::isdigit(static_cast<unsigned char>(reply[end])) || reply[end] == ';')) {
      ++end;
    }
    if (end < reply.size() && reply[end] == 'c') return true;
  }
  return false;
}

// Reads what the terminal sends until the attributes answer is in or the
// wait is over.
std::string ReadAnswers(int in, std::chrono::milliseconds wait) {
  std::string reply;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (!HasAttributesAnswer(reply) && reply.size() < 4096) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{in, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (got <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  return reply;
}

}  // namespace

std::optional<bool> DarkFromBackgroundReply(std::string_view reply) {
  const std::size_t start = reply.find("\x1b]11;rgb:");
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = reply.substr(start + 9);
  const std::size_t end = rest.find_first_of("\x07\x1b");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view colour = rest.substr(0, end);
  const std::size_t first = colour.find('/');
  const std::size_t second = first == std::string_view::npos ? first : colour.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto red = Channel(colour.substr(0, first));
  const auto green = Channel(colour.substr(first + 1, second - first - 1));
  const auto blue = Channel(colour.substr(second + 1));
  if (!red || !green || !blue) return std::nullopt;
  return 0.299 * *red + 0.587 * *green + 0.114 * *blue < 0.5;
}

std::optional<bool> AskTerminalIsDark(int in, int out, std::chrono::milliseconds wait) {
  termios saved{};
  if (::isatty(in) != 1 || ::isatty(out) != 1 || ::tcgetattr(in, &saved) != 0) return std::nullopt;
  if (::tcgetpgrp(in) != ::getpgrp()) return std::nullopt;
  termios raw = saved;
  // No signal keys either: a Ctrl-C (or Ctrl-Z, Ctrl-\) now would end or
  // stop the program with echo still off. Without ISIG it arrives as a
  // byte, which the flush below drops with the rest of the unread input.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(in, TCSANOW, &raw) != 0) return std::nullopt;
  std::string reply;
  if (::write(out, kQuery.data(), kQuery.size()) == static_cast<ssize_t>(kQuery.size())) {
    reply = ReadAnswers(in, wait);
  }
  ::tcflush(in, TCIFLUSH);
  ::tcsetattr(in, TCSANOW, &saved);
  return DarkFromBackgroundReply(reply);
}

}  // namespace glyph::art
