#pragma once
// What every ProcessInfo promises (platform/process.h), run against each
// implementation. A subject gives the process's own description and what a
// test can know of it independently:
//   const ProcessInfo& Process() const;
//   std::u16string Arguments() const;   // the arguments it was started with
//   std::u16string ProgramName() const; // the program file's own name
//   // Whether a path names an existing file, asked without the subject.
//   bool FileExists(const std::u16string& path) const;
#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"

namespace glyph::testing {

template <typename Subject>
class ProcessInfoContract : public ::testing::Test {
 protected:
  static bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }
  Subject subject_;
};

TYPED_TEST_SUITE_P(ProcessInfoContract);

TYPED_TEST_P(ProcessInfoContract, ArgumentTextIsTheArgumentsWithoutTheProgramName) {
  const std::u16string text = this->subject_.Process().ArgumentText();
  EXPECT_EQ(text, this->subject_.Arguments());
  EXPECT_EQ(text.find(this->subject_.ProgramName()), std::u16string::npos);
}

TYPED_TEST_P(ProcessInfoContract, TheProgramFolderHoldsTheProgram) {
  const std::u16string folder = this->subject_.Process().ProgramFolder();
  ASSERT_FALSE(folder.empty());
  const bool root = folder == u"/" || (folder.size() == 3 && folder[1] == u':');
  if (!root) {
    EXPECT_FALSE(this->IsSeparator(folder.back())) << "a trailing separator";
  }
  const std::u16string separator = folder.find(u'\\') != std::u16string::npos ? u"\\" : u"/";
  EXPECT_TRUE(
      this->subject_.FileExists(folder + (root ? u"" : separator) + this->subject_.ProgramName()));
}

REGISTER_TYPED_TEST_SUITE_P(ProcessInfoContract, ArgumentTextIsTheArgumentsWithoutTheProgramName,
                            TheProgramFolderHoldsTheProgram);

}  // namespace glyph::testing
