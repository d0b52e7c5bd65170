#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace glyph::art::e2e {

struct Ran {
  int status = -1;  // the exit status; -1 when it did not exit (a signal)
  std::string out, err;
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs the program with the arguments (each quoted for the shell that
// sets up the redirections), standard input from `input` (or nothing), and
// collects what it wrote. A limit of 60 seconds turns a hang into a failure
// instead of a stuck test. `as` runs it through another command first
// (setpriv, to run it as another user).
// `output` replaces the file standard output is collected in (/dev/full).
inline Ran RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& input = "/dev/null",
                      const std::string& as = "", const std::string& output = "") {
  std::string command = "timeout 60 " + as + (as.empty() ? "" : " ") + Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string out = output.empty() ? folder + "/.stdout" : output;
  const std::string err = folder + "/.stderr";
  command += " <" + Quoted(input) + " >" + Quoted(out) + " 2>" + Quoted(err);
  const int raw = std::system(command.c_str());
  Ran ran;
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (output.empty()) ran.out = ReadAll(out);
  ran.err = ReadAll(err);
  return ran;
}

// The same with standard output a pipe whose reading end is closed before
// the program starts, so that its first write meets a closed pipe.
inline Ran RunIntoClosedPipe(const std::string& program, const std::vector<std::string>& args,
                             const std::string& folder) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  ::close(ends[0]);
  std::string command = "timeout 60 " + Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string err = folder + "/.stderr";
  command += " </dev/null 2>" + Quoted(err);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ends[1]);
  int raw = 0;
  Ran ran;
  if (child > 0 && ::waitpid(child, &raw, 0) == child) {
    ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }
  ran.err = ReadAll(err);
  return ran;
}

inline bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace glyph::art::e2e
