#include "art/command/terminal_background.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

namespace glyph::art {
namespace {

using namespace std::chrono_literals;

TEST(TerminalBackground, RepliesAreReadInEveryFormTerminalsUse) {
  struct Case {
    const char* what;
    std::string reply;
    std::optional<bool> dark;
  } cases[] = {
      {"black, four digits, ST", "\x1b]11;rgb:0000/0000/0000\x1b\\", true},
      {"white, BEL", "\x1b]11;rgb:ffff/ffff/ffff\x07", false},
      {"two digits", "\x1b]11;rgb:28/2c/34\x07", true},
      {"light grey, capitals", "\x1b]11;rgb:EEEE/EEEE/ECEC\x1b\\", false},
      {"after other bytes", "xy\x1b]11;rgb:1/1/1\x07", true},
      {"no end", "\x1b]11;rgb:0000/0000/0000", std::nullopt},
      {"two channels", "\x1b]11;rgb:0000/0000\x07", std::nullopt},
      {"not hex", "\x1b]11;rgb:00g0/0000/0000\x07", std::nullopt},
      {"garbage", "hello", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DarkFromBackgroundReply(c.reply), c.dark) << c.what;
}

// A pseudo-terminal: the command's side is `ours`, the terminal's `theirs`.
class FakeTerminal {
 public:
  FakeTerminal() { EXPECT_EQ(::openpty(&theirs_, &ours_, nullptr, nullptr, nullptr), 0); }
  ~FakeTerminal() {
    Close();
    ::close(theirs_);
  }
  // Ends the terminal's side, so a reader of it stops.
  void Close() {
    if (ours_ >= 0) ::close(ours_);
    ours_ = -1;
  }
  int Ours() const { return ours_; }

  // Answers the query, once it has arrived whole, with `answer`.
  std::thread AnswerWith(std::string answer) {
    return std::thread([this, answer] {
      std::string query;
      const std::string expected = "\x1b]11;?\x1b\\\x1b[c";
      char c;
      while (query.size() < expected.size() && ::read(theirs_, &c, 1) == 1) query += c;
      queried = query;
      if (!answer.empty()) {
        EXPECT_EQ(::write(theirs_, answer.data(), answer.size()), ssize_t(answer.size()));
      }
    });
  }

  // What our side's input still holds, read without waiting.
  std::string LeftInInput() const {
    termios settings{};
    ::tcgetattr(ours_, &settings);
    termios raw = settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(ours_, TCSANOW, &raw);
    std::string left;
    char buffer[64];
    for (ssize_t got; (got = ::read(ours_, buffer, sizeof buffer)) > 0;) left.append(buffer, got);
    ::tcsetattr(ours_, TCSANOW, &settings);
    return left;
  }

  termios Settings() const {
    termios settings{};
    ::tcgetattr(ours_, &settings);
    return settings;
  }

  std::string queried;

 private:
  int theirs_ = -1, ours_ = -1;
};

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// What one exchange came to, told by the process that made it.
struct Exchange {
  std::optional<bool> dark;
  std::string leftInInput;
  bool restored = false;
};

// Runs the query in a child process that has the fake terminal as its
// controlling terminal and is its foreground, as a shell would start it.
Exchange AskInAChild(FakeTerminal& terminal, std::chrono::milliseconds wait) {
  int pipe[2];
  EXPECT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    ::setsid();
    ::ioctl(terminal.Ours(), TIOCSCTTY, 0);
    const termios before = terminal.Settings();
    const std::optional<bool> dark = AskTerminalIsDark(terminal.Ours(), terminal.Ours(), wait);
    std::string report(1, dark ? (*dark ? 'D' : 'L') : '-');
    report += SameSettings(terminal.Settings(), before) ? 'R' : '-';
    report += terminal.LeftInInput();
    const ssize_t ignored = ::write(pipe[1], report.data(), report.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string report;
  char buffer[256];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Exchange exchange;
  if (report.size() < 2) {
    ADD_FAILURE() << "the child said nothing";
    return exchange;
  }
  if (report[0] != '-') exchange.dark = report[0] == 'D';
  exchange.restored = report[1] == 'R';
  exchange.leftInInput = report.substr(2);
  return exchange;
}

TEST(TerminalBackground, TheExchangeLeavesNothingInTheInputAndFallsBackWithoutAnAnswer) {
  struct Case {
    const char* what;
    std::string answer;
    std::optional<bool> dark;
    std::chrono::milliseconds wait;
  } cases[] = {
      // A terminal that answers ends the wait with its attributes, so a
      // long wait costs nothing and holds on a loaded machine.
      {"dark", "\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\\x1b[?62;22c", true, 30s},
      {"light", "\x1b]11;rgb:ffff/ffff/dddd\x07\x1b[?1;2c", false, 30s},
      {"only the attributes", "\x1b[?6c", std::nullopt, 30s},
      {"garbage", "\x1b]11;rgb:zz\x07qwerty\x1b[?1;2c", std::nullopt, 30s},
      {"no answer within the wait", "", std::nullopt, 50ms},
      // Keys typed during the wait signal nothing: a Ctrl-C, Ctrl-\ or
      // Ctrl-Z would otherwise end or stop the child with echo off.
      {"Ctrl-C during the wait", "\x03\x1b]11;rgb:0000/0000/0000\x07\x1b[?1;2c", true, 30s},
      {"Ctrl-\\ and Ctrl-Z during the wait", "\x1c\x1a\x1b[?1;2c", std::nullopt, 30s},
  };
  for (const Case& c : cases) {
    FakeTerminal terminal;
    std::thread answering = terminal.AnswerWith(c.answer);
    const Exchange exchange = AskInAChild(terminal, c.wait);
    terminal.Close();
    answering.join();
    EXPECT_EQ(exchange.dark, c.dark) << c.what;
    EXPECT_EQ(exchange.leftInInput, "") << c.what;
    EXPECT_TRUE(exchange.restored) << c.what;
    EXPECT_EQ(terminal.queried, "\x1b]11;?\x1b\\\x1b[c") << c.what;
  }
}

TEST(TerminalBackground, NoTerminalIsNeverAsked) {
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  EXPECT_EQ(AskTerminalIsDark(pipe[0], pipe[1], 30s), std::nullopt);
  ::close(pipe[1]);
  char c;
  EXPECT_EQ(::read(pipe[0], &c, 1), 0);  // nothing was written
  ::close(pipe[0]);
}

}  // namespace
}  // namespace glyph::art
