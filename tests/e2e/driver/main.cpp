// Entry point of e2e_tests.exe: the host-window helper mode, else GoogleTest.
#include <gtest/gtest.h>

#include "driver/internal.h"

int main(int argc, char** argv) {
  int wideCount = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  if (wide && glyph::e2e::RunHelperModeIfAsked(wideCount, wide)) return 0;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
