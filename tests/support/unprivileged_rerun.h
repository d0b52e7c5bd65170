#pragma once
// Permission checks for POSIX systems, where root reads and writes whatever
// the permission bits say, so that a test of what an unreadable file or a
// read-only folder does proves nothing as root (and CI runs as root).
#include <gtest/gtest.h>
#include <limits.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace glyph::testing {

// For the start of a test of permissions. As root it runs this same test
// once more in a child process as the user nobody (runuser -u nobody), fails
// here unless that run passed, and returns true: the caller then returns at
// once. Returns false when the process is not root's: the caller goes on
// with its checks, which hold for it as they do for any other user.
//
//   if (RanAsUnprivilegedUser()) return;
inline bool RanAsUnprivilegedUser() {
  if (geteuid() != 0) return false;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  char program[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) {
    ADD_FAILURE() << "cannot find the test program to run it as nobody";
    return true;
  }
  // Names of tests and of the build's paths hold no quote.
  const std::string command = "runuser -u nobody -- '" + std::string(program, length) +
                              "' '--gtest_filter=" + name + "' 2>&1";
  std::string output;
  FILE* child = popen(command.c_str(), "r");
  if (!child) {
    ADD_FAILURE() << "cannot start: " << command;
    return true;
  }
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
  const int status = pclose(child);
  // It must have run the test and passed it: a skip or no run is a failure.
  const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                      output.find("[       OK ] " + name) != std::string::npos;
  EXPECT_TRUE(passed) << "as nobody: " << command << "\n" << output;
  return true;
}

}  // namespace glyph::testing
