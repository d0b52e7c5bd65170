#pragma once
// The shared fakes of the services the dialog's behaviour calls, gathered
// as the program's entry point owns them.
#include <string>
#include <utility>

#include "scr/dialog/dialog_controller.h"
#include "scr/settings/settings.h"
#include "support/fake_ansi_code_page.h"
#include "support/fake_file_system.h"
#include "support/fake_pictures.h"
#include "support/fake_process.h"

namespace glyph::dialog::testing {

using glyph::testing::FakeAnsiCodePage;
using glyph::testing::FakeFileSystem;
using glyph::testing::FakePictureLoader;
using glyph::testing::FakeProcessInfo;

// "p" followed by the number and the extension, such as p1000.bmp.
inline std::u16string NumberedName(int number, std::u16string_view extension) {
  std::u16string name = u"p";
  for (char digit : std::to_string(number)) name.push_back(static_cast<char16_t>(digit));
  name.append(extension);
  return name;
}

struct FakeHost {
  explicit FakeHost(std::u16string programFolder = u"C:\\Program")
      : process(std::move(programFolder), u"/c") {}
  FakeFileSystem files;
  FakePictureLoader pictures;
  FakeAnsiCodePage codePage;
  FakeProcessInfo process;
  // What the dialog takes of them, saving beside the program.
  DialogServices Dialog() { return {files, pictures, codePage, SettingsFilePath(process)}; }
};

}  // namespace glyph::dialog::testing
