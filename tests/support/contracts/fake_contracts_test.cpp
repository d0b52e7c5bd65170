// The shared fakes keep the contracts of the interfaces they stand in for,
// so that what a test learns with a fake holds with the real services.
#include <memory>
#include <string>

#include "support/contracts/code_page_contract.h"
#include "support/contracts/file_system_contract.h"
#include "support/contracts/picture_loader_contract.h"
#include "support/contracts/process_info_contract.h"
#include "support/contracts/random_source_contract.h"
#include "support/contracts/text_service_contract.h"
#include "support/fake_ansi_code_page.h"
#include "support/fake_file_system.h"
#include "support/fake_pictures.h"
#include "support/fake_process.h"
#include "support/fake_random_source.h"
#include "support/fake_text.h"

namespace glyph::testing {
namespace {

// Sets up files for the contract inside one folder. Names are given relative to it and Path makes
// them full, so "a.txt" becomes "C:\Contract\a.txt".
class FakeFileSystemSubject {
 public:
  // files_ is declared last but is already built when this body runs, so the root is in place
  // before a file can be added.
  FakeFileSystemSubject() { files_.AddRoot(Folder()); }
  FileSystem& Files() { return files_; }
  std::u16string Folder() const { return u"C:\\Contract"; }
  std::u16string Separator() const { return u"\\"; }
  void AddFile(const std::u16string& name) { files_.Add(Path(name), 0); }
  void AddReadOnlyFile(const std::u16string& name) { files_.Add(Path(name), kAttrReadOnly); }
  void AddFolder(const std::u16string& name) { files_.Add(Path(name), kAttrDirectory); }
  // Hidden is an attribute here, so the stem comes back unchanged as the file's name.
  std::u16string AddHiddenFile(const std::u16string& stem) {
    files_.Add(Path(stem), kAttrHidden);
    return stem;
  }

 private:
  std::u16string Path(const std::u16string& name) const { return Folder() + u"\\" + name; }
  FakeFileSystem files_;
};

struct FakeTextSubject {
  static std::unique_ptr<TextService> Make() {
    // The lambda gives each character a repeatable value from 0 to 10: 'A' is 65 and gives 10, 'B'
    // is 66 and gives 0.
    auto text = std::make_unique<FakeTextService>(4, 7, [](char16_t c) { return c % 11; });
    // Set while the concrete type is at hand, since the caller receives only a TextService.
    text->installedFaces = {u"Fake Mono"};
    return text;
  }
};

struct FakeCodePageSubject {
  static std::unique_ptr<AnsiCodePage> Make() { return std::make_unique<FakeAnsiCodePage>(); }
};

// The folder, program name and arguments are repeated as literals here and in process_, so they
// must be changed together.
class FakeProcessSubject {
 public:
  const ProcessInfo& Process() const { return process_; }
  std::u16string Arguments() const { return u"/p 1234"; }
  std::u16string ProgramName() const { return u"Glyphorama.scr"; }
  bool FileExists(const std::u16string& path) const { return path == u"C:\\Saver\\Glyphorama.scr"; }

 private:
  FakeProcessInfo process_{u"C:\\Saver", u"/p 1234"};
};

class FakePicturesSubject {
 public:
  static constexpr bool kReadsWrittenFiles = false;
  PictureLoader& Loader() { return loader_; }
  // Enters a black picture of the given size in the loader's table; no file is opened. The name is
  // widened byte by byte, which suits ASCII names only.
  std::u16string DataPicture(const std::string& relative, int width, int height) {
    const std::u16string path = u"D:\\data\\" + std::u16string(relative.begin(), relative.end());
    loader_.pictures[path] = {width, height, kBlack};
    return path;
  }
  // Drops the contents and tells the loader nothing, in line with kReadsWrittenFiles being false.
  std::u16string WrittenFile(const std::string& name, const std::string&) {
    return u"D:\\written\\" + std::u16string(name.begin(), name.end());
  }
  std::u16string MissingFile() { return u"D:\\missing.jpg"; }

 private:
  FakePictureLoader loader_;
};

struct FakeRandomSubject {
  static std::unique_ptr<RandomSource> Make() {
    // The draws include 0.0 and a value just below 1 besides the middle ones.
    return std::make_unique<FakeRandomSource>(std::vector<double>{0.25, 0.5, 0.75, 0.0, 0.999});
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Fake, FileSystemContract, ::testing::Types<FakeFileSystemSubject>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, TextServiceContract, ::testing::Types<FakeTextSubject>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, CodePageContract, ::testing::Types<FakeCodePageSubject>);
// CodePage932Contract registers only its own Japanese test, so the same subject needs the general
// suite above as well.
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, CodePage932Contract, ::testing::Types<FakeCodePageSubject>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, ProcessInfoContract, ::testing::Types<FakeProcessSubject>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, PictureLoaderContract, ::testing::Types<FakePicturesSubject>);
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, RandomSourceContract, ::testing::Types<FakeRandomSubject>);

}  // namespace
}  // namespace glyph::testing
