#pragma once
#include <sys/wait.h>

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
inline Ran RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& folder, const std::string& input = "/dev/null",
                      const std::string& as = "") {
  std::string command = "timeout 60 " + as + (as.empty() ? "" : " ") + Quoted(program);
  for (const std::string& a : args) command += " " + Quoted(a);
  const std::string out = folder + "/.stdout", err = folder + "/.stderr";
  command += " <" + Quoted(input) + " >" + Quoted(out) + " 2>" + Quoted(err);
  const int raw = std::system(command.c_str());
  Ran ran;
  ran.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  ran.out = ReadAll(out);
  ran.err = ReadAll(err);
  return ran;
}

inline bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace glyph::art::e2e
